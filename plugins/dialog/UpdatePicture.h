#pragma once

#include <QPixmap>

// The update dialog's picture, 89 by 89: a rouble coin with the arrows of a refresh.
QPixmap UpdatePicture();
