#pragma once
// The icons of the windows: the desktop theme's, and where the theme lacks a name (or no theme is
// installed), the picture of that name shipped in skins/icons/.
#include <QIcon>
#include <QString>

// The theme's icon of the first of the names it has; else the shipped picture of the first name
// that has one (skins/icons/<name>.png, with <name>@2x.png for a scale of 200 %); else no icon.
QIcon ThemeIcon(std::initializer_list<const char*> names);
QIcon ThemeIcon(const char* name);
