#pragma once

#include <QColor>

/// The view's fixed colours. Qt has no system red, blue or yellow, so they are chosen here once.
namespace glimmwarte::Farben {

/// Also the one red of a running recording: the stop symbol wherever it shows, the toolbar's word.
inline const QColor rot{0xFF, 0x3B, 0x30};
inline const QColor blau{0x0A, 0x84, 0xFF};
inline const QColor gelb{0xFF, 0xD6, 0x0A};
/// The halo under every stroke: black at 85 %.
inline const QColor schatten{0, 0, 0, 217};
/// The ground of labels and hints: black at 60 %.
inline const QColor grund{0, 0, 0, 153};

} // namespace glimmwarte::Farben
