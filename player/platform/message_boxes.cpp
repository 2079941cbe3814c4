#include "message_boxes.h"

namespace tessaly::platform {

std::vector<int> messageBoxAnswers(std::uint32_t style) {
  switch (style & kMessageBoxButtonsMask) {
    case MB_OK:
      return {IDOK};
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};  // an unknown set of buttons shows OK, so the box can always be answered
  }
}

int defaultAnswer(std::uint32_t style) {
  const std::vector<int> answers = messageBoxAnswers(style);
  const std::size_t index = (style & kMessageBoxDefaultMask) >> 8;
  return answers[index < answers.size() ? index : 0];
}

}  // namespace tessaly::platform
