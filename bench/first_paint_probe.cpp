// Loaded into a Qt Widgets program with LD_PRELOAD: ends the program right after the window has
// been painted with a whole sheet in a QLabel (its pixmap, or a picture the label draws itself),
// so that a timer of the whole process measures the start up to the sheet on screen. The same
// probe ends the editor and the minimal Qt program, which gives both the same end point. A
// program that never shows a sheet is ended after twenty seconds with status 3, so that a timed
// run fails instead of hanging.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 488;
constexpr int kGiveUpMs = 20000;
constexpr int kGaveUpStatus = 3;

// A label holds the whole sheet at 1:1 when its picture is the sheet's size, or, for a label that
// draws its picture itself (the editor's sheet view leaves its own pixmap empty), when it has
// neither pixmap nor text and asks for exactly the sheet's size.
bool showsWholeSheet(const QLabel& label) {
    const QSize sheet(kSheetWidth, kSheetHeight);
    if (!label.pixmap().isNull()) {
        return label.pixmap().size() == sheet;
    }
    return label.text().isEmpty() && label.sizeHint() == sheet;
}

class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint) {
            const auto* label = qobject_cast<const QLabel*>(watched);
            if (label != nullptr && showsWholeSheet(*label)) {
                m_seen = true;
                // Queued, so that it runs once this paint and the window's flush are done.
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        std::fflush(nullptr);
                        std::_Exit(0);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installProbe() {
    qApp->installEventFilter(new FirstPaintProbe(qApp));
    QTimer::singleShot(kGiveUpMs, qApp, [] {
        std::fprintf(stderr, "first-paint probe: no sheet was painted\n");
        std::_Exit(kGaveUpStatus);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
