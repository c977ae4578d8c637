#include "credit_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace parvona::ui {

void CreditLabel::paintEvent(QPaintEvent* event) {
    const QFontMetricsF metrics(font());
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    QTextLayout layout(text(), font());
    layout.setTextOption(option);
    layout.beginLayout();
    bool taller = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(contentsRect().width());
        taller = taller || line.height() > metrics.height() + 0.5;
    }
    layout.endLayout();
    // Lines of the label's own font are the toolkit's to draw.
    if (!taller) {
        QLabel::paintEvent(event);
        return;
    }
    const QPointF origin = contentsRect().topLeft();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // Each baseline where a line of the label's font would have it.
        const qreal baseline = i * metrics.lineSpacing() + metrics.ascent();
        line.setPosition(QPointF(0, baseline - line.ascent()));
        line.draw(&painter, origin);
    }
}

}  // namespace parvona::ui
