// The EWMH check for a window manager that maximises, read on the toolkit's
// own X connection.
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace parvona::ui {

#if QT_CONFIG(xcb)
namespace {

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// A property of type `type` in 32-bit units, or nothing. The error of a
// window that has gone (the check window of a manager that died) comes
// with the reply and means nothing is set.
Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                         std::uint32_t offset, std::uint32_t length) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, offset, length), &error));
    std::free(error);
    if (reply && (reply->type != type || reply->format != 32)) reply.reset();
    return reply;
}

std::optional<xcb_window_t> windowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    const auto reply = property(c, window, name, XCB_ATOM_WINDOW, 0, 1);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

std::vector<xcb_atom_t> atomList(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    std::vector<xcb_atom_t> atoms;
    constexpr std::uint32_t kChunk = 1024;  // in 32-bit units; a window manager lists a few hundred at most
    for (std::uint32_t offset = 0;; offset += kChunk) {
        const auto reply = property(c, window, name, XCB_ATOM_ATOM, offset, kChunk);
        if (!reply) break;
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.insert(atoms.end(), values, values + xcb_get_property_value_length(reply.get()) / 4);
        if (reply->bytes_after == 0) break;
    }
    return atoms;
}

bool maximisingWindowManager(xcb_connection_t* c, xcb_window_t window) {
    static constexpr std::array<const char*, 4> kNames = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                                          "_NET_WM_STATE_MAXIMIZED_VERT",
                                                          "_NET_WM_STATE_MAXIMIZED_HORZ"};
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        cookies[i] = xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(kNames[i])), kNames[i]);
    const xcb_query_tree_cookie_t tree = xcb_query_tree(c, window);
    std::array<xcb_atom_t, kNames.size()> atoms{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : kNoAtom;
    }
    const Reply<xcb_query_tree_reply_t> treeReply(xcb_query_tree_reply(c, tree, nullptr));
    // An atom that nobody has made yet is a property that nobody has set.
    if (!treeReply || std::count(atoms.begin(), atoms.end(), kNoAtom) > 0) return false;
    const auto [check, supported, vertical, horizontal] = atoms;

    // The check window names itself while its window manager lives; a root
    // property left by one that died names a window that is gone or another's.
    const auto wm = windowProperty(c, treeReply->root, check);
    if (!wm || windowProperty(c, *wm, check) != wm) return false;
    const std::vector<xcb_atom_t> listed = atomList(c, treeReply->root, supported);
    const auto lists = [&](xcb_atom_t a) { return std::find(listed.begin(), listed.end(), a) != listed.end(); };
    return lists(vertical) && lists(horizontal);
}

}  // namespace
#endif

std::optional<bool> windowManagerMaximises([[maybe_unused]] QWidget& window) {
#if QT_CONFIG(xcb)
    // Other platforms offer the X11 interface too: offscreen's, for one, has
    // no connection behind it. Only the xcb platform's own live connection
    // can be asked.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr || xcb_connection_has_error(c) != 0) return std::nullopt;
    return maximisingWindowManager(c, static_cast<xcb_window_t>(window.winId()));
#endif
    return std::nullopt;
}

void showMaximised(QWidget& window) {
    if (windowManagerMaximises(window) == false) {
        window.setGeometry(window.screen()->availableGeometry());
        window.show();
        return;
    }
    window.showMaximized();
}

}  // namespace parvona::ui
