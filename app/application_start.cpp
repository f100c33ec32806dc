#include "app/application_start.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

// What Qt says while the application is made, held back until it is known whether it started.
QList<HeldMessage>& heldMessages() {
    static QList<HeldMessage> messages;
    return messages;
}

// Qt ends a start without a usable display with a fatal message and abort(), which dumps core;
// the editor says in one line why it cannot open a window and exits.
void holdOrExit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        const bool noPlatform = text.contains(QStringLiteral("platform plugin"));
        std::fprintf(stderr, "sheetpal: %s\n",
                     noPlatform ? "cannot open a window: no display was found (is DISPLAY or "
                                  "WAYLAND_DISPLAY set?); sheetpal-cli works without one"
                                : qPrintable(text.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages().append({type, text});
}

}  // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(holdOrExit);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // The application started: whatever Qt said on the way is passed on as it would have been.
    for (const HeldMessage& message : std::as_const(heldMessages())) {
        previous(message.type, QMessageLogContext(), message.text);
    }
    heldMessages().clear();
    return application;
}

}  // namespace app
