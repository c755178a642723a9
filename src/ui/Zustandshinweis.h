#pragma once

#include "sources/QuellenZustand.h"
#include "sources/Wiedergabestand.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>

namespace glimmwarte {

/// What lies over the picture for a source state: a symbol and a text, or nothing while pictures
/// arrive.
struct Hinweisinhalt {
    /// The freedesktop icon name and the bundled fallback's name.
    QString symbol;
    QString ersatz;
    QString text;
    /// Only while the camera may not be used: a button to the access help.
    bool hilfeKnopf = false;
};
/// A recording that came to its end without the loop says so over its last frame.
std::optional<Hinweisinhalt> hinweisFuer(const QuellenZustand& zustand,
                                         const Wiedergabestand& wiedergabe = {});

/// The German help page on camera access, found from the program's folder upwards: in an installed
/// tree under the prefix (<prefix>/bin beside <prefix>/share), in a build tree at its top.
QString hilfeSeite(const QString& programmordner);
/// The same from where this program lies.
QString hilfeSeite();

/// The status hint laid over the image area: white on black at 40 %, rounded.
class Zustandshinweis : public QWidget {
    Q_OBJECT

public:
    explicit Zustandshinweis(QWidget* parent = nullptr);
    void zeigen(const QuellenZustand& zustand, const Wiedergabestand& wiedergabe = {});
    QString text() const { return _text->text(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* _symbol;
    QLabel* _text;
    QPushButton* _hilfe;
};

} // namespace glimmwarte
