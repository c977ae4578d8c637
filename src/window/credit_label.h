// A credit label of the window: plain text in the design's font, wrapped
// within the design's box.
#pragma once

#include <QLabel>

namespace parvona::ui {

// Lines keep the pitch of the label's own font. A script that the font
// lacks is drawn from another font, often one with taller lines (the CJK
// fonts' are half as tall again), which would push the next line out of
// the box that the design sizes for two lines of the label's font.
class CreditLabel final : public QLabel {
public:
    CreditLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace parvona::ui
