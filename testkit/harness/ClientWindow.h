#pragma once
// A program's top-level client window on a private XServer (the window carrying the caption, not a
// window manager's frame around it). Coordinates given to its methods are client-area coordinates.
//
// State is read through Xlib; input goes through xdotool (real XTest events, as a user's); pictures
// come either as a kept screenshot (xwd | convert, PNG) or, fast enough for polling, through XGetImage.
#include "testkit/harness/Image.h"
#include "testkit/harness/Wait.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace guitest {

class XServer;
using WindowId = unsigned long;  // Xlib's Window (an XID)

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
std::ostream& operator<<(std::ostream& out, const Size& size);

// WM_NORMAL_HINTS: each limit is present only when the program set it.
struct SizeHints {
    std::optional<Size> min;
    std::optional<Size> max;
};

enum class MapState { Unmapped, Unviewable, Viewable };

class ClientWindow {
public:
    ClientWindow(const XServer& server, WindowId id);

    WindowId id() const { return id_; }
    std::string idText() const;  // decimal, as xdotool takes it

    // --- state, through Xlib ---------------------------------------------------------------------
    bool exists() const;
    std::string caption() const;
    Rect geometry() const;  // the client area: its origin on the root and its size
    MapState mapState() const;
    SizeHints sizeHints() const;
    // _NET_WM_ALLOWED_ACTIONS, e.g. "_NET_WM_ACTION_MAXIMIZE_HORZ"; set only by a window manager.
    std::vector<std::string> allowedActions() const;
    // _NET_WM_STATE, e.g. "_NET_WM_STATE_HIDDEN"; set only by a window manager.
    std::vector<std::string> netWmState() const;
    bool isIconic() const;  // WM_STATE says IconicState
    bool hasFocus() const;  // the X input focus is this window
    void waitUntilViewable(std::optional<Millis> timeout = std::nullopt) const;
    void waitUntilGone(std::optional<Millis> timeout = std::nullopt) const;

    // --- input, through xdotool --------------------------------------------------------------------
    // Gives the window the X input focus and waits until it has it. Without a window manager the
    // focus otherwise follows the pointer: focus first, then send keys.
    void focus() const;
    void click(int x, int y, int button = 1) const;
    void moveMouse(int x, int y) const;
    void key(const std::string& chord) const;  // xdotool key names: "alt+c", "space", "Escape"
    void type(const std::string& text) const;

    // --- window manager actions ----------------------------------------------------------------
    // Asks the window to close as a window manager's close button does: through the window manager
    // (_NET_CLOSE_WINDOW) when one runs, else with a WM_DELETE_WINDOW message straight to the client.
    void close() const;
    // Minimises through the window manager and waits until WM_STATE is iconic; needs a window manager.
    void minimize() const;
    // Brings a minimised window back (activate with a window manager, map without) and waits until viewable.
    void restore() const;
    // Asks for a new client size (XResizeWindow; a window manager may refuse by the size hints).
    void requestResize(int width, int height) const;

    // --- pixels --------------------------------------------------------------------------------
    // Screenshot of the client area, kept as a PNG for a person to look at; a relative path is taken
    // under the server's artifacts dir. Returns the pixels read back from that PNG.
    Image capture(const std::filesystem::path& png) const;
    // Pixels of a client region straight from the server (XGetImage). Throws if the window is not viewable.
    Image grab(Rect region) const;
    // As grab, but empty while the window cannot be read (not viewable, e.g. while a window manager
    // maps it back): for polling until it shows something.
    std::optional<Image> tryGrab(Rect region) const;
    Rgb pixel(int x, int y) const;
    // Polls (XGetImage, every millisecond) until the window is viewable and client (x, y) shows `colour`.
    void waitForPixel(int x, int y, Rgb colour, std::optional<Millis> timeout = std::nullopt) const;
    // Polls until the window is viewable and the client `region` shows exactly `expected` (its size);
    // the timeout's error says in how many pixels it still differed.
    void waitForImage(Rect region, const Image& expected, std::optional<Millis> timeout = std::nullopt) const;

private:
    void xdotool(std::vector<std::string> args) const;
    Millis orDefault(std::optional<Millis> timeout) const;

    const XServer* server_;
    _XDisplay* display_;
    WindowId id_;
};

}  // namespace guitest
