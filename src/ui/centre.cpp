#include "ui/centre.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

// The frame's icon and its buttons (minimise, maximise, close) beside the title, with margins.
constexpr int kFrameAllowance = 160;

} // namespace

void CentreOverOwner(QWidget* window, const QWidget* owner) {
    if (!owner)
        return;
    const QRect area = owner->window()->geometry();
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

int TitleWidth(const QWidget* window) {
    // As Qt hands the title to the window manager: the program's name appended after a dash.
    QString shown = window->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !shown.endsWith(program))
        shown += (shown.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    QFont font = QApplication::font(window);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(shown) + kFrameAllowance;
}

void FitWidthToTitle(QWidget* window) {
    const int needed = TitleWidth(window);
    if (window->maximumWidth() < needed)
        window->setMaximumWidth(needed);
    if (window->minimumWidth() < needed)
        window->setMinimumWidth(needed);
}
