/*
 * Holds a label's content and style; each setter raises the version only on a real change.
 */
#include "platform/ui/text.h"

#include <algorithm>

namespace engine {

// Dark grey, the usual label colour on light panels.
Text::Text() : Graphic(Color::Rgb(50, 50, 50)) {}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  MarkChanged();
}

void Text::SetFontSize(int size) {
  // Clamped before comparing, so asking for 600 twice stores 512 once and the second call changes
  // nothing.
  size = std::clamp(size, kMinFontSize, kMaxFontSize);
  if (size == fontSize_) return;
  fontSize_ = size;
  MarkChanged();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  MarkChanged();
}

void Text::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  MarkChanged();
}

}  // namespace engine
