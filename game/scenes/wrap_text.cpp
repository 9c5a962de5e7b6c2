/*
 * Greedy word wrap for a label. Update compares the label with the last wrapped result, so its own
 * output is not wrapped again; line breaks in the text are kept, while runs of spaces shrink to
 * one.
 */
#include "game/scenes/wrap_text.h"

std::string WrapText::Wrap(std::string_view text, int maxChars) {
  if (maxChars < 1) return std::string(text);
  std::string out;
  size_t lineChars = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\n') {
      out += '\n';
      lineChars = 0;
      ++at;
      continue;
    }
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    // Characters, not bytes: UTF-8 continuation bytes take no room.
    size_t chars = 0;
    for (size_t i = at; i < end; ++i) chars += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
    // The 1 is the joining space: at a limit of 10, words of 5 and 4 still share a line. A longer
    // word stays whole.
    if (lineChars > 0 && lineChars + 1 + chars > static_cast<size_t>(maxChars)) {
      out += '\n';
      lineChars = 0;
    } else if (lineChars > 0) {
      out += ' ';
      ++lineChars;
    }
    out.append(text.substr(at, end - at));
    lineChars += chars;
    at = end;
  }
  return out;
}

void WrapText::Update() {
  auto* t = label.get();
  if (!t || t->text() == shown_) return;
  shown_ = Wrap(t->text(), maxChars);
  t->SetText(shown_);
}
