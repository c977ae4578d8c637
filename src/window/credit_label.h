// A credit label of the window: plain text in the design's font, wrapped
// within the design's box, and the fonts its letters come from.
#pragma once

#include <QFont>
#include <QLabel>

namespace parvona::ui {

// Lines keep the pitch of the label's own font. A script that the font
// lacks is drawn from another font, often one with taller lines (the CJK
// fonts' are half as tall again), which would push the next line out of
// the box that the design sizes for two lines of the label's font. A text
// whose first strong letter reads right to left (Arabic, or a right-to-left
// mark before the game's Latin name) runs right to left, on the left edge
// that the design gives every label.
class CreditLabel final : public QLabel {
public:
    CreditLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Fontconfig stands in for a family that the system lacks (the design's
// Tahoma) by the fonts of the session's language unless FC_LANG names
// another: under ja_JP a CJK font, whose Latin letters and taller lines
// the labels would then take. The design is English, and its stand-ins are
// English's in every session; a translation's letters come from the fonts
// of its own language (languageFamily). To be called before the application
// object, which first asks fontconfig; an FC_LANG of the session is kept.
void useTheDesignsFontLanguage();

// The installed family that fontconfig gives for `family` (bold sans-serif)
// in English text: the design's family as this system has it.
QString designFamily(const QString& family);

// The family that fontconfig prefers for bold sans-serif text in a
// translation's language ("ja", "zh_CN"), so that Han characters take the
// forms of the language they are written in; empty where no installed font
// is made for it.
QString languageFamily(const QString& language);

// Whether the system's fonts draw every letter of `text` in `font`, the
// font's own or one that the toolkit takes for the letters it lacks; false
// where some would show as boxes, as the missing glyph or, for a script no
// installed font has, the toolkit's own boxes.
bool drawable(const QString& text, const QFont& font);

}  // namespace parvona::ui
