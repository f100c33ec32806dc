#include "ui/board/show_variants.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QWidget>

#include "ui/board/variant_board.h"
#include "ui/editor/command_menu.h"
#include "ui/editor/editor_settings.h"
#include "ui/editor/window_action.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

namespace {

// Below "Create default demo sprites", in the column of the buttons above it.
constexpr QRect kButtonPlace(280, 296, 153, 25);

}  // namespace

ShowVariants::ShowVariants(EditorContext& context, EditorSettings& settings)
    : QObject(&context.window), m_context(context), m_settings(settings) {
    QWidget& window = context.window;
    m_button = new QPushButton(tr("Show variants…"), &window);
    m_button->setObjectName(QStringLiteral("showVariants"));
    m_button->setGeometry(kButtonPlace);
    m_button->setToolTip(tr("The release's _S and _P files side by side (Ctrl+Shift+V)"));
    connect(m_button, &QPushButton::clicked, this, [this] { open(); });
    // Last in the tab order: after the check box that ends the designed order, and after the
    // two swatch panels that follow it.
    QWidget::setTabOrder(&m_context.swatches.portrait(), m_button);

    // The window's menu lists both actions; they are the window's, as its other commands are.
    QAction* show = addWindowAction(window, "showVariantsAction", tr("Show variants…"),
                                    tr("Opens the variant board: every _S and _P file the "
                                       "release writes, side by side."));
    show->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    connect(show, &QAction::triggered, this, [this] { open(); });
    context.menu.addCommand(MenuGroup::Views, *show);
    QAction* release = addWindowAction(window, "writeReleaseAction", tr("Write release…"),
                                       tr("Writes the release files from the variant board, as "
                                          "sheetpal-cli release does."));
    connect(release, &QAction::triggered, this, [this] {
        open();
        m_context.run([this] { board().release().run(); });
    });
    context.menu.addCommand(MenuGroup::Views, *release);
    window.installEventFilter(this);
}

bool ShowVariants::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_context.window && event->type() == QEvent::Close && m_board) {
        m_board->close();
    }
    return QObject::eventFilter(watched, event);
}

ShowVariants::~ShowVariants() = default;

VariantBoard& ShowVariants::board() {
    if (!m_board) {
        m_board = std::make_unique<VariantBoard>(m_context);
        // It opens as it was last left, and remembers how it is left.
        m_board->setZoom(m_settings.boardZoom());
        m_board->setVision(m_settings.boardVision(), m_settings.boardSeverity());
        connect(m_board.get(), &VariantBoard::viewChanged, this, [this] {
            m_settings.setBoardZoom(m_board->zoom());
            m_settings.setBoardVision(m_board->vision(), m_board->severity());
        });
        for (const BoardCommand& command : m_boardCommands) {
            if (command.action) {
                m_board->addCommand(*command.action, command.buttonName);
            }
        }
    }
    return *m_board;
}

void ShowVariants::addBoardCommand(QAction& action, const char* buttonName) {
    m_boardCommands.push_back({&action, buttonName});
    if (m_board) {
        m_board->addCommand(action, buttonName);
    }
}

void ShowVariants::open() {
    VariantBoard& shown = board();
    shown.show();
    shown.raise();
    shown.activateWindow();
}

}  // namespace ui
