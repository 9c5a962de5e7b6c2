/*
 * Compares this tab's index with the shared select every frame, so one SelectButon call updates
 * all the tabs.
 */
#include "game/menu/button_bawah_select.h"

#include "game/menu/card_number.h"

void ButtonBawahSelect::SelectButon(int selectbutton) { select = selectbutton; }

void ButtonBawahSelect::Update() {
  const bool open = index == select;
  SetShown(selectButton, open);
  SetShown(ObjectScroll, open);
  SetShown(BackgroundSelect, !open);
}
