#pragma once

class QWidget;
class TessaranError;
class TQZDLocalizer;

// The window's error box: the error in the chosen language, titled as `parent`.
void ShowErrorBox(QWidget *parent, TQZDLocalizer &localizer, const TessaranError &error);
