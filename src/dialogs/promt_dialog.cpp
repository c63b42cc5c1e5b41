// The prompt dialog: filled and placed from a prompt record.
#include "dialogs/promt_dialog.h"

#include "gui/text.h"
#include "schemas/locations.h"
#include "support/text_format.h"

// Fills whichever of the two text children exist, converting the record's UTF-8 strings to wide
// text, then moves the dialog to the record's position; a missing child is skipped.
void CPromtDialog::SetPromt(const TPromt& prompt) {
    std::wstring wide;
    if (auto* desc = dynamic_cast<CText*>(FindChild("desc_text"))) {
        Utf8ToWide(prompt.text, wide);
        desc->SetText(wide);
    }
    if (auto* caption = dynamic_cast<CText*>(FindChild("caption_text"))) {
        Utf8ToWide(prompt.caption, wide);
        caption->SetText(wide);
    }
    MoveTo(prompt.position.x, prompt.position.y);
}
