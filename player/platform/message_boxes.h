// Message boxes with the style flags and answers the player's code is written against.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace tessaly::platform {

// Buttons (low four bits).
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x5;
// Icons.
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
// Which button is the default.
inline constexpr std::uint32_t MB_DEFBUTTON1 = 0x000;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x200;

inline constexpr std::uint32_t kMessageBoxButtonsMask = 0x0F;
inline constexpr std::uint32_t kMessageBoxIconMask = 0xF0;
inline constexpr std::uint32_t kMessageBoxDefaultMask = 0xF00;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The answers a style offers, in the order they stand on the box (OK alone for an unknown set).
std::vector<int> messageBoxAnswers(std::uint32_t style);
// The answer of the style's default button (Enter).
int defaultAnswer(std::uint32_t style);

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows `text` (lines may end in "\r\n") under `title` and waits for an answer.
  virtual int show(const QString& text, const QString& title, std::uint32_t style) = 0;
};

}  // namespace tessaly::platform
