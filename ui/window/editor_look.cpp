#include "ui/window/editor_look.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>

#include "ui/editor/tip_text.h"

namespace ui {

namespace {

constexpr int kFontPixelSize = 11;
constexpr int kCheckBoxLabelSpacing = 4;

// Fusion with the check box's label spacing of the designed layout: its caption then fits the
// designed 145-pixel width in an Arial-metric face.
class EditorStyle : public QProxyStyle {
public:
    explicit EditorStyle(QStyle* base) : QProxyStyle(base) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing) {
            return kCheckBoxLabelSpacing;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

void useEditorStyle(QApplication& app) {
    if (QStyle* base = QStyleFactory::create(QString::fromLatin1(kEditorStyle))) {
        // The application takes ownership of the style, the proxy of its base.
        app.setStyle(new EditorStyle(base));
    }
    // The window's face in every window, menu and dialog of the program, so that none falls back
    // to a system face of its own (a serif one under Wine).
    app.setFont(editorFont());
    wrapEveryTip(app);
}

QFont editorFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixelSize);
    return font;
}

}  // namespace ui
