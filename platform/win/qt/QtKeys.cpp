/*
 * Translates key codes between Qt and the window system in both directions. Letters, digits and F1
 * to F12 are runs in both code sets and are converted by offset; other keys are looked up in one
 * shared table. Zero means that there is no counterpart.
 */
#include "platform/win/qt/QtKeys.h"

#include "platform/win/WinUser.h"

#include <Qt>

namespace {
struct KeyPair {
    int qt;
    UINT vk;
};
// Several Qt keys may share a virtual key, and the reverse lookup takes the first match, so order
// matters: VK_TAB gives Key_Tab, not Key_Backtab, and VK_RETURN gives Key_Return, not the keypad's
// Key_Enter.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Kana_Lock, VK_KANA},
    {Qt::Key_Katakana, VK_KANA},
    {Qt::Key_Hiragana_Katakana, VK_KANA},
    {Qt::Key_Zenkaku_Hankaku, VK_KANJI},
    {Qt::Key_Kanji, VK_KANJI},
    {Qt::Key_Henkan, VK_CONVERT},
    {Qt::Key_Muhenkan, VK_NONCONVERT},
};
} // namespace

UINT VirtualKeyOfQtKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return UINT('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return UINT('0' + (qtKey - Qt::Key_0));
    // Key_F5 lies 4 past Key_F1 and so becomes VK_F1 + 4, which is VK_F5. F13 and above reach the
    // table, which lacks them, and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return UINT(VK_F1 + (qtKey - Qt::Key_F1));
    for (const KeyPair& pair : kNamedKeys)
        if (pair.qt == qtKey)
            return pair.vk;
    return 0;
}

int QtKeyOfVirtualKey(UINT vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + int(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + int(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + int(vk - VK_F1);
    for (const KeyPair& pair : kNamedKeys)
        if (pair.vk == vk)
            return pair.qt;
    return 0;
}
