/*
 * Builds the icon from the same resource path it reports.
 */
#include "resources/app_icon.h"

using namespace Qt::StringLiterals;

QString applicationIconPath()
{
    return u":/icons/zelvorin.xpm"_s;
}

QIcon applicationIcon()
{
    return QIcon(applicationIconPath());
}
