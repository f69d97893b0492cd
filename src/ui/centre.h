#pragma once
// Places a window centred over its owner's window: top = owner top + (owner height - height) / 2,
// left likewise, with the window's current size (a window that sizes itself from its layout calls
// adjustSize first). Without an owner the window stays where the window system puts it.
class QWidget;

void CentreOverOwner(QWidget* window, const QWidget* owner);

// The width a window's frame needs to show its whole title as the desktop shows it (the title,
// then " — " and the program's name unless the title ends with it), in a bold title font, with
// room for the frame's icon and buttons.
int TitleWidth(const QWidget* window);
// Makes the window at least that wide (also where its width was fixed). Windows call it after
// each change of their title's language.
void FitWidthToTitle(QWidget* window);
