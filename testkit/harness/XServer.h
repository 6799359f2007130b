#pragma once
// A private X server for one test: Xvfb on a display number it picks itself (-displayfd, so parallel
// tests never collide), optionally with openbox as window manager. The server, the window manager and
// every program launched through it end by pid when their owners go; nothing is ever killed by name.
#include "testkit/harness/ArtifactsDir.h"
#include "testkit/harness/ChildProcess.h"
#include "testkit/harness/Tool.h"
#include "testkit/harness/Wait.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Xlib's connection type, declared here so that users need not include Xlib.h, whose macros (None,
// Bool, Status) break GoogleTest.
struct _XDisplay;

namespace guitest {

class ClientWindow;

class XServer {
public:
    struct Options {
        bool windowManager = false;  // start openbox and wait until it manages windows
        // The window manager and its arguments, when windowManager is set.
        std::vector<std::string> windowManagerCommand = {"openbox", "--sm-disable"};
        // Logs and screenshots; empty: ./gui-artifacts/run-<pid>. Taken by another server, a free
        // subfolder run-N below it is used instead (see ArtifactsDir).
        std::filesystem::path artifactsDir;
        std::optional<Millis> timeout;  // default for every wait; empty: defaultTimeout()
        std::string screen = "1280x1024x24";
        // Further Xvfb arguments, e.g. {"-extension", "MIT-SHM"} for a server without shared memory.
        std::vector<std::string> serverArguments;
        // Resource lines merged into the server's resource database (xrdb -merge) before anything
        // is launched, e.g. "Xft.dpi: 192" as a desktop sets it for a high-density screen.
        std::string resources;
    };

    XServer();
    explicit XServer(Options options);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& displayName() const { return displayName_; }  // ":N"
    _XDisplay* display() const { return display_; }                  // Xlib's Display*
    pid_t serverPid() const { return xvfb_->pid(); }
    std::optional<pid_t> windowManagerPid() const;
    bool hasWindowManager() const { return windowManager_.has_value(); }
    const std::filesystem::path& artifactsDir() const { return artifactsDir_.path(); }
    const std::filesystem::path& scratchDir() const { return scratchDir_; }
    Millis timeout() const { return timeout_; }
    int screenWidth() const;
    int screenHeight() const;
    int screenDepth() const;

    // Starts `program` on this display; its stdout and stderr go to <artifacts>/<name>-<n>.stdout/.stderr.
    // `env` is set on top of the inherited environment and DISPLAY (e.g. a HOME of the test's own).
    ChildProcess launch(const std::filesystem::path& program, std::vector<std::string> args = {},
                        Environment env = {}) const;
    // Runs a tool such as xdotool on this display to completion (see runTool).
    ToolResult runTool(const std::vector<std::string>& argv, std::optional<Millis> timeout = std::nullopt) const;

    // The top-level client window whose WM_NAME or _NET_WM_NAME is exactly `caption`, if one exists now.
    std::optional<ClientWindow> findWindow(const std::string& caption) const;
    // Polls (through Xlib, every millisecond) until such a window exists.
    ClientWindow waitForWindow(const std::string& caption, std::optional<Millis> timeout = std::nullopt) const;

private:
    void startXvfb(const std::string& screen, const std::vector<std::string>& serverArguments);
    void mergeResources(const std::string& resources);
    void connect();
    void startWindowManager(const std::vector<std::string>& command);
    void waitUntilProbeWindowIsManaged(const std::function<void()>& stillRunning);
    void shutDown() noexcept;

    ArtifactsDir artifactsDir_;
    std::filesystem::path scratchDir_;
    Millis timeout_;
    std::optional<ChildProcess> xvfb_;
    std::optional<ChildProcess> windowManager_;
    std::string displayName_;
    _XDisplay* display_ = nullptr;
    mutable int launchCount_ = 0;
};

}  // namespace guitest
