#include "platform/x11/X11KeyTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace brenlux::x11 {

namespace {

struct KeyEntry {
    std::uint16_t virtualKey;
    const char* name;
};

// Virtual key code to the XKB name of the key at the same position (US ANSI layout, with the
// ISO and JIS extra keys where PC keyboards have them).
constexpr std::array kKeys {
    KeyEntry {0, "AC01"},   // A
    KeyEntry {1, "AC02"},   // S
    KeyEntry {2, "AC03"},   // D
    KeyEntry {3, "AC04"},   // F
    KeyEntry {4, "AC06"},   // H
    KeyEntry {5, "AC05"},   // G
    KeyEntry {6, "AB01"},   // Z
    KeyEntry {7, "AB02"},   // X
    KeyEntry {8, "AB03"},   // C
    KeyEntry {9, "AB04"},   // V
    KeyEntry {10, "LSGT"},  // ISO section key
    KeyEntry {11, "AB05"},  // B
    KeyEntry {12, "AD01"},  // Q
    KeyEntry {13, "AD02"},  // W
    KeyEntry {14, "AD03"},  // E
    KeyEntry {15, "AD04"},  // R
    KeyEntry {16, "AD06"},  // Y
    KeyEntry {17, "AD05"},  // T
    KeyEntry {18, "AE01"},  // 1
    KeyEntry {19, "AE02"},  // 2
    KeyEntry {20, "AE03"},  // 3
    KeyEntry {21, "AE04"},  // 4
    KeyEntry {22, "AE06"},  // 6
    KeyEntry {23, "AE05"},  // 5
    KeyEntry {24, "AE12"},  // =
    KeyEntry {25, "AE09"},  // 9
    KeyEntry {26, "AE07"},  // 7
    KeyEntry {27, "AE11"},  // -
    KeyEntry {28, "AE08"},  // 8
    KeyEntry {29, "AE10"},  // 0
    KeyEntry {30, "AD12"},  // ]
    KeyEntry {31, "AD09"},  // O
    KeyEntry {32, "AD07"},  // U
    KeyEntry {33, "AD11"},  // [
    KeyEntry {34, "AD08"},  // I
    KeyEntry {35, "AD10"},  // P
    KeyEntry {36, "RTRN"},  // Return
    KeyEntry {37, "AC09"},  // L
    KeyEntry {38, "AC07"},  // J
    KeyEntry {39, "AC11"},  // '
    KeyEntry {40, "AC08"},  // K
    KeyEntry {41, "AC10"},  // ;
    KeyEntry {42, "BKSL"},  // backslash
    KeyEntry {43, "AB08"},  // ,
    KeyEntry {44, "AB10"},  // /
    KeyEntry {45, "AB06"},  // N
    KeyEntry {46, "AB07"},  // M
    KeyEntry {47, "AB09"},  // .
    KeyEntry {48, "TAB"},   // Tab
    KeyEntry {49, "SPCE"},  // Space
    KeyEntry {50, "TLDE"},  // grave
    KeyEntry {51, "BKSP"},  // Delete (backspace)
    KeyEntry {53, "ESC"},   // Escape
    KeyEntry {54, "RWIN"},  // right Command (Super)
    KeyEntry {55, "LWIN"},  // Command (Super)
    KeyEntry {56, "LFSH"},  // Shift
    KeyEntry {57, "CAPS"},  // Caps Lock
    KeyEntry {58, "LALT"},  // Option (Alt)
    KeyEntry {59, "LCTL"},  // Control
    KeyEntry {60, "RTSH"},  // right Shift
    KeyEntry {61, "RALT"},  // right Option
    KeyEntry {62, "RCTL"},  // right Control
    KeyEntry {64, "FK17"},
    KeyEntry {65, "KPDL"},  // keypad .
    KeyEntry {67, "KPMU"},  // keypad *
    KeyEntry {69, "KPAD"},  // keypad +
    KeyEntry {71, "NMLK"},  // keypad Clear sits where Num Lock is
    KeyEntry {72, "VOL+"},
    KeyEntry {73, "VOL-"},
    KeyEntry {74, "MUTE"},
    KeyEntry {75, "KPDV"},  // keypad /
    KeyEntry {76, "KPEN"},  // keypad Enter
    KeyEntry {78, "KPSU"},  // keypad -
    KeyEntry {79, "FK18"},
    KeyEntry {80, "FK19"},
    KeyEntry {81, "KPEQ"},  // keypad =
    KeyEntry {82, "KP0"},
    KeyEntry {83, "KP1"},
    KeyEntry {84, "KP2"},
    KeyEntry {85, "KP3"},
    KeyEntry {86, "KP4"},
    KeyEntry {87, "KP5"},
    KeyEntry {88, "KP6"},
    KeyEntry {89, "KP7"},
    KeyEntry {90, "FK20"},
    KeyEntry {91, "KP8"},
    KeyEntry {92, "KP9"},
    KeyEntry {93, "AE13"},  // JIS yen
    KeyEntry {94, "AB11"},  // JIS underscore
    KeyEntry {95, "KPCO"},  // JIS keypad comma
    KeyEntry {96, "FK05"},
    KeyEntry {97, "FK06"},
    KeyEntry {98, "FK07"},
    KeyEntry {99, "FK03"},
    KeyEntry {100, "FK08"},
    KeyEntry {101, "FK09"},
    KeyEntry {102, "HNGL"}, // JIS Eisu / Hangul
    KeyEntry {103, "FK11"},
    KeyEntry {104, "HJCV"}, // JIS Kana / Hanja
    KeyEntry {105, "FK13"},
    KeyEntry {106, "FK16"},
    KeyEntry {107, "FK14"},
    KeyEntry {109, "FK10"},
    KeyEntry {110, "COMP"}, // context menu
    KeyEntry {111, "FK12"},
    KeyEntry {113, "FK15"},
    KeyEntry {114, "INS"},  // Help sits where Insert is
    KeyEntry {115, "HOME"},
    KeyEntry {116, "PGUP"},
    KeyEntry {117, "DELE"}, // forward delete
    KeyEntry {118, "FK04"},
    KeyEntry {119, "END"},
    KeyEntry {120, "FK02"},
    KeyEntry {121, "PGDN"},
    KeyEntry {122, "FK01"},
    KeyEntry {123, "LEFT"},
    KeyEntry {124, "RGHT"},
    KeyEntry {125, "DOWN"},
    KeyEntry {126, "UP"},
};

} // namespace

std::optional<QByteArray> xkbKeyName(std::uint32_t virtualKeyCode)
{
    for (const KeyEntry& entry : kKeys) {
        if (entry.virtualKey == virtualKeyCode) {
            return QByteArray(entry.name);
        }
    }
    return std::nullopt;
}

std::optional<std::uint16_t> virtualKeyCode(const QByteArray& xkbKeyName)
{
    for (const KeyEntry& entry : kKeys) {
        if (xkbKeyName == entry.name) {
            return entry.virtualKey;
        }
    }
    return std::nullopt;
}

const std::vector<std::uint16_t>& mappedVirtualKeyCodes()
{
    static const std::vector<std::uint16_t> codes = [] {
        std::vector<std::uint16_t> all;
        for (const KeyEntry& entry : kKeys) {
            all.push_back(entry.virtualKey);
        }
        std::sort(all.begin(), all.end());
        return all;
    }();
    return codes;
}

} // namespace brenlux::x11
