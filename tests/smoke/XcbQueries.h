/*
 * Three blocking requests to the X server, each on the caller's connection: the helper waits for
 * the reply, reads it and frees it with std::free. When no reply comes, each one gives back an
 * empty or negative answer instead of an error.
 */
#pragma once
// Small questions to the X server about another program's windows, for the smoke tests.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace qrt::smoke {

// A window's property as bytes ("" when it has none).
inline std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    // Asks for any type, from offset 0 and up to 1024 32-bit units (4096 bytes), without deleting
    // the property. A longer value comes back cut.
    auto cookie = xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply == nullptr)
        return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // The 0 asks the server to create the atom if it does not yet exist.
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

inline bool Viewable(xcb_connection_t* c, xcb_window_t w) {
    auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    // Viewable means the window is mapped and so are all its ancestors, so a window inside an
    // unmapped frame does not count.
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

} // namespace qrt::smoke
