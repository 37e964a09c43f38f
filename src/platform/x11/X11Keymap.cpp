#include "platform/x11/X11Keymap.h"

#include "panels/ShortcutValidation.h"
#include "platform/x11/X11KeyTable.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace brenlux::x11 {

namespace {

struct ContextDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};

} // namespace

std::optional<X11Keymap> X11Keymap::read(xcb_connection_t* connection)
{
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)
        == 0) {
        return std::nullopt;
    }
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) {
        return std::nullopt;
    }
    std::unique_ptr<xkb_context, ContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) {
        return std::nullopt;
    }
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return std::nullopt;
    }

    X11Keymap result;
    for (std::uint16_t virtualKey : mappedVirtualKeyCodes()) {
        const QByteArray name = *xkbKeyName(virtualKey);
        const xkb_keycode_t code = xkb_keymap_key_by_name(keymap.get(), name.constData());
        if (code == XKB_KEYCODE_INVALID || code > 255) {
            continue;
        }
        result.m_keycodes[virtualKey] = static_cast<std::uint8_t>(code);
        result.m_virtualKeys.emplace(static_cast<std::uint8_t>(code), virtualKey);
    }

    // The modifier map: which of Mod1 to Mod5 carry Alt, Super, Num Lock and Scroll Lock.
    xcb_get_modifier_mapping_reply_t* mapping =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (mapping != nullptr) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping);
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 3; modifier < 8; ++modifier) {
            const auto bit = static_cast<std::uint16_t>(1u << modifier);
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code == 0) {
                    continue;
                }
                for (xkb_level_index_t level = 0; level < 2; ++level) {
                    const xkb_keysym_t* syms = nullptr;
                    const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), code, 0, level, &syms);
                    for (int s = 0; s < count; ++s) {
                        switch (syms[s]) {
                        case XKB_KEY_Alt_L:
                        case XKB_KEY_Alt_R:
                            result.m_altMask |= bit;
                            break;
                        case XKB_KEY_Super_L:
                        case XKB_KEY_Super_R:
                            result.m_superMask |= bit;
                            break;
                        case XKB_KEY_Num_Lock:
                            result.m_numLockMask |= bit;
                            break;
                        case XKB_KEY_Scroll_Lock:
                            result.m_scrollLockMask |= bit;
                            break;
                        default:
                            break;
                        }
                    }
                }
            }
        }
        std::free(mapping);
    }
    // A bit shared with a lock modifier cannot stand for Alt or Super.
    result.m_altMask &= static_cast<std::uint16_t>(~(result.m_numLockMask | result.m_scrollLockMask));
    result.m_superMask &= static_cast<std::uint16_t>(~(result.m_numLockMask | result.m_scrollLockMask | result.m_altMask));
    return result;
}

std::optional<std::uint8_t> X11Keymap::keycode(std::uint32_t virtualKeyCode) const
{
    const auto it = m_keycodes.find(virtualKeyCode);
    return it == m_keycodes.end() ? std::nullopt : std::optional<std::uint8_t>(it->second);
}

std::optional<std::uint16_t> X11Keymap::virtualKeyCode(std::uint8_t keycode) const
{
    const auto it = m_virtualKeys.find(keycode);
    return it == m_virtualKeys.end() ? std::nullopt : std::optional<std::uint16_t>(it->second);
}

std::optional<std::uint16_t> X11Keymap::modifierMask(std::uint32_t carbonModifiers) const
{
    std::uint16_t mask = 0;
    if ((carbonModifiers & CarbonModifier::shift) != 0) {
        mask |= shiftMask;
    }
    if ((carbonModifiers & CarbonModifier::control) != 0) {
        mask |= controlMask;
    }
    if ((carbonModifiers & CarbonModifier::option) != 0) {
        if (m_altMask == 0) {
            return std::nullopt;
        }
        mask |= m_altMask;
    }
    if ((carbonModifiers & CarbonModifier::command) != 0) {
        if (m_superMask == 0) {
            return std::nullopt;
        }
        mask |= m_superMask;
    }
    return mask;
}

std::uint32_t X11Keymap::carbonModifiers(std::uint16_t state) const
{
    std::uint32_t carbon = 0;
    if ((state & shiftMask) != 0) {
        carbon |= CarbonModifier::shift;
    }
    if ((state & controlMask) != 0) {
        carbon |= CarbonModifier::control;
    }
    if (m_altMask != 0 && (state & m_altMask) != 0) {
        carbon |= CarbonModifier::option;
    }
    if (m_superMask != 0 && (state & m_superMask) != 0) {
        carbon |= CarbonModifier::command;
    }
    return carbon;
}

std::vector<std::uint16_t> X11Keymap::lockVariants() const
{
    std::vector<std::uint16_t> variants {0, lockMask};
    if (m_numLockMask != 0) {
        variants.push_back(m_numLockMask);
        variants.push_back(static_cast<std::uint16_t>(lockMask | m_numLockMask));
    }
    return variants;
}

} // namespace brenlux::x11
