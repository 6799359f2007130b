/*
 * Brings up a private display in stages and takes it down again. The constructor makes a scratch
 * directory, starts Xvfb and learns its number through a pipe, connects, merges resources if there
 * are any and, if asked, starts the window manager; later stages need the display name and
 * connection set by earlier ones. Afterwards windows are found through that connection, while
 * tools and programs receive the name in DISPLAY. The same shutDown serves the destructor and a
 * constructor that fails.
 */
#include "testkit/harness/XServer.h"

#include "testkit/harness/ClientWindow.h"
#include "testkit/harness/HarnessError.h"
#include "testkit/harness/UniqueFd.h"
#include "testkit/harness/WindowProperties.h"
#include "testkit/harness/XErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace guitest {
namespace fs = std::filesystem;

namespace {

fs::path makeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "gui-harness-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so the pattern must be a mutable string, and
    // it holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) throw HarnessError(std::string("mkdtemp: ") + std::strerror(errno));
    return pattern;
}

std::string readLog(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the display number Xvfb writes to -displayfd once it accepts connections.
std::optional<std::string> readDisplayNumber(int fd, Millis timeout) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The number may arrive in pieces, so chunks are collected until the newline that ends it.
    while (text.find('\n') == std::string::npos) {
        // Recomputed each round, so that several short reads together still keep to the one
        // deadline.
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) == 0) return std::nullopt;
        char chunk[32];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // Zero means end of file: the last write end was closed before a full line came.
        if (got <= 0) return std::nullopt;
        text.append(chunk, std::size_t(got));
    }
    return text.substr(0, text.find('\n'));
}

// Depth-first search below `parent` for a window with the exact caption.
std::optional<Window> findByCaption(Display* display, Window parent, const std::string& caption) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    {
        // The trap covers just this query and is gone before the recursion, where each call sets
        // its own.
        XErrorTrap trap(display);
        if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return std::nullopt;  // vanished
    }
    std::optional<Window> found;
    // A child's own caption is compared before its descendants are searched, and the first match
    // ends the loop. `parent` itself is not compared.
    for (unsigned i = 0; i < count && !found; ++i) {
        if (windowCaption(display, children[i]) == caption) found = children[i];
        else found = findByCaption(display, children[i], caption);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

XServer::XServer() : XServer(Options{}) {}

XServer::XServer(Options options)
    : artifactsDir_(options.artifactsDir.empty()
                        ? fs::current_path() / "gui-artifacts" / ("run-" + std::to_string(::getpid()))
                        : options.artifactsDir),
      timeout_(options.timeout.value_or(defaultTimeout())) {
    // Made before the try block: if this throws, there is nothing to undo yet.
    scratchDir_ = makeScratchDir();
    try {
        startXvfb(options.screen, options.serverArguments);
        connect();
        // Done before the window manager starts, so that it already finds the merged resources.
        if (!options.resources.empty()) mergeResources(options.resources);
        if (options.windowManager) startWindowManager(options.windowManagerCommand);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the parts already
        // started are ended here.
        shutDown();
        throw;
    }
}

XServer::~XServer() { shutDown(); }

void XServer::startXvfb(const std::string& screen, const std::vector<std::string>& serverArguments) {
    int pipeFds[2];
    // With O_CLOEXEC neither end leaks into other programs; a stray copy of the write end would
    // hide the end of file that shows Xvfb has died.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw HarnessError(std::string("pipe2: ") + std::strerror(errno));
    UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);
    LaunchOptions launch;
    launch.program = "Xvfb";
    launch.args = {"-displayfd", "3", "-noreset", "-screen", "0", screen, "-nolisten", "tcp"};
    launch.args.insert(launch.args.end(), serverArguments.begin(), serverArguments.end());
    launch.stderrPath = artifactsDir() / "xvfb.log";
    launch.passFd = writeEnd.get();
    xvfb_.emplace(ChildProcess::start(launch));
    writeEnd.reset();  // only Xvfb writes to it now: its end closing means it died
    const auto number = readDisplayNumber(readEnd.get(), timeout_);
    if (!number) {
        throw HarnessError("Xvfb (pid " + std::to_string(xvfb_->pid()) + ") did not report a display within " +
                           std::to_string(timeout_.count()) + " ms; its log: " + readLog(launch.stderrPath));
    }
    // Xvfb reports the bare number: "7" becomes ":7".
    displayName_ = ":" + *number;
}

// Through a file of the server's scratch folder: xrdb reads its input from a file or a pipe.
void XServer::mergeResources(const std::string& resources) {
    const fs::path file = scratchDir_ / "resources";
    {
        // The inner scope closes the stream, and so flushes it, before xrdb opens the file.
        std::ofstream out(file);
        out << resources << '\n';
        if (!out) throw HarnessError("cannot write " + file.string());
    }
    runTool({"xrdb", "-merge", file.string()});  // throws when xrdb fails
}

void XServer::connect() {
    display_ = XOpenDisplay(displayName_.c_str());
    if (!display_) throw HarnessError("cannot connect to Xvfb on " + displayName_);
    installXErrorHandler();
}

void XServer::startWindowManager(const std::vector<std::string>& command) {
    if (command.empty()) throw HarnessError("no window manager command");
    const std::string name = command.front();
    LaunchOptions launch;
    launch.program = name;
    launch.args.assign(command.begin() + 1, command.end());
    launch.env = {{"DISPLAY", displayName_}};
    launch.stdoutPath = artifactsDir() / (name + ".stdout");
    launch.stderrPath = artifactsDir() / (name + ".log");
    windowManager_.emplace(ChildProcess::start(launch));
    // Called from inside the polls below. Its exception passes straight through waitUntil, so an
    // early death is reported at once, with the log, and not as a timeout.
    const auto stillRunning = [&] {
        if (!windowManager_->running()) throw HarnessError(name + " ended early: " + readLog(launch.stderrPath));
    };
    // A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root, pointing at a window
    // of its own that carries the same property.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    waitUntil(name + " to announce itself on " + displayName_, timeout_, [&] {
        stillRunning();
        const auto wmWindow = windowProperty32(display_, DefaultRootWindow(display_), check, XA_WINDOW);
        if (wmWindow.empty()) return false;
        // The id on the root may be a leftover of a window that is gone. If the root says
        // 0x400001, window 0x400001 must name 0x400001 as well; a vanished window gives an empty
        // list and the poll goes on.
        const auto confirmed = windowProperty32(display_, Window(wmWindow.front()), check, XA_WINDOW);
        return !confirmed.empty() && confirmed.front() == wmWindow.front();
    });
    waitUntilProbeWindowIsManaged(stillRunning);
}

// openbox announces itself before it is done starting, and a window mapped in that gap is never
// managed (it stays unmapped for good). So map a window of our own, again and again until openbox
// manages it: from then on it handles new windows.
void XServer::waitUntilProbeWindowIsManaged(const std::function<void()>& stillRunning) {
    const Window root = DefaultRootWindow(display_);
    const Window probe = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    // The clock's epoch, long past, so the first poll maps the probe without delay.
    auto lastMap = std::chrono::steady_clock::time_point{};
    waitUntil("openbox to manage new windows on " + displayName_, timeout_, [&] {
        stillRunning();
        // A window manager puts WM_STATE on a window when it takes charge of it, so its presence
        // is the proof awaited here.
        if (!windowProperty32(display_, probe, wmState, wmState).empty()) return true;
        // The poll runs every millisecond, but the probe is mapped again only after more than 100
        // ms, which leaves time to react to the last attempt.
        if (std::chrono::steady_clock::now() - lastMap > Millis{100}) {
            // Mapping a window that is already mapped does nothing, so it is unmapped first to
            // make the next call a fresh request.
            XUnmapWindow(display_, probe);
            XMapWindow(display_, probe);
            XFlush(display_);
            lastMap = std::chrono::steady_clock::now();
        }
        return false;
    });
    XDestroyWindow(display_, probe);
    // Waits until the server has carried out the destruction, so the probe is gone before the
    // constructor returns.
    XSync(display_, False);
}

// Works on a half-built server too, since every step copes with a part that was never set up. The
// window manager ends before the Xvfb it is connected to.
void XServer::shutDown() noexcept {
    // The connection goes first: Xlib ends the whole process when its server vanishes under it.
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    windowManager_.reset();
    xvfb_.reset();
    std::error_code ignored;
    if (!scratchDir_.empty()) fs::remove_all(scratchDir_, ignored);
}

std::optional<pid_t> XServer::windowManagerPid() const {
    if (!windowManager_) return std::nullopt;
    return windowManager_->pid();
}

int XServer::screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int XServer::screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }
int XServer::screenDepth() const { return DefaultDepth(display_, DefaultScreen(display_)); }

ChildProcess XServer::launch(const fs::path& program, std::vector<std::string> args, Environment env) const {
    // The counter keeps the logs of repeated launches apart: "/opt/demo" gives "demo-1", then
    // "demo-2".
    const std::string stem = artifactsDir() / (program.filename().string() + "-" + std::to_string(++launchCount_));
    LaunchOptions launch;
    launch.program = program;
    launch.args = std::move(args);
    launch.env = {{"DISPLAY", displayName_}};
    launch.env.insert(launch.env.end(), env.begin(), env.end());
    launch.stdoutPath = stem + ".stdout";
    launch.stderrPath = stem + ".stderr";
    return ChildProcess::start(launch);
}

ToolResult XServer::runTool(const std::vector<std::string>& argv, std::optional<Millis> timeout) const {
    // Qualified, because the member of the same name hides the free function.
    return guitest::runTool(argv, displayName_, scratchDir_, timeout.value_or(timeout_));
}

std::optional<ClientWindow> XServer::findWindow(const std::string& caption) const {
    // Searches the whole tree and not just the root's children, as a window manager may put a
    // client window inside a frame of its own.
    const auto id = findByCaption(display_, DefaultRootWindow(display_), caption);
    if (!id) return std::nullopt;
    return ClientWindow(*this, *id);
}

ClientWindow XServer::waitForWindow(const std::string& caption, std::optional<Millis> timeout) const {
    std::optional<ClientWindow> found;
    waitUntil("a window captioned \"" + caption + "\" on " + displayName_, timeout.value_or(timeout_),
              [&] { return (found = findWindow(caption)).has_value(); });
    // waitUntil returns only once the condition held and throws otherwise, so `found` is set here.
    return *found;
}

}  // namespace guitest
