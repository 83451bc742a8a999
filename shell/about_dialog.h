#pragma once

// The about box with its two picture buttons, each opening a page of text.

class QWidget;

namespace kestrando {

void RunAboutDialog(QWidget* parent);

}  // namespace kestrando
