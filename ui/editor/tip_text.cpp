/*
 * Wraps plain-text tooltips at kTipLineLength characters, either on demand or for every widget
 * through a filter on the application. The filter reacts to ToolTipChange, wraps the new tip and
 * sets it back. That setting triggers one more change, which finds nothing left to wrap. Rich text
 * passes through untouched.
 */
#include "ui/editor/tip_text.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace ui {

namespace {

// Sets a widget's tooltip again, wrapped, each time it changes.
class TipWrapper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QString wrapped = wrappedTip(widget->toolTip());
            // The wrapped tip comes back here once more, and is then left as it is.
            if (wrapped != widget->toolTip()) {
                widget->setToolTip(wrapped);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QString wrappedLine(const QString& line) {
    // A line at or under the limit comes back unchanged, runs of spaces included; a longer line
    // has such runs collapsed to single spaces.
    if (line.size() <= kTipLineLength) {
        return line;
    }
    QStringList lines;
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // With 58 characters gathered, the word "ab" would make 61, so it starts a new line. A
        // word longer than the limit goes alone, since an empty line always takes it.
        if (!current.isEmpty() && current.size() + 1 + word.size() > kTipLineLength) {
            lines << current;
            current.clear();
        }
        current += current.isEmpty() ? word : QLatin1Char(' ') + word;
    }
    if (!current.isEmpty()) {
        lines << current;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString wrappedTip(const QString& tip) {
    if (Qt::mightBeRichText(tip)) {
        return tip;
    }
    QStringList lines = tip.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = wrappedLine(line);
    }
    return lines.join(QLatin1Char('\n'));
}

void showWrappedTip(const QPoint& globalPosition, const QString& tip, QWidget* widget,
                    const QRect& area) {
    QToolTip::showText(globalPosition, wrappedTip(tip), widget, area);
}

void wrapEveryTip(QApplication& app) {
    // The filter is parented to the application, so it lives as long as the application does.
    app.installEventFilter(new TipWrapper(&app));
}

}  // namespace ui
