#pragma once

#include <QIcon>
#include <QString>

// The program's icon, compiled in as the Qt resource :/icons/zelvorin.xpm of every target that
// links zelvorin_resources: the windows' title bars and the task bar use it.

// The resource path of the icon.
QString applicationIconPath();

// The icon itself; needs a QGuiApplication, like any QIcon that is shown.
QIcon applicationIcon();
