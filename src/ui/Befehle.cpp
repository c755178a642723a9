/*
 * Creates the window's actions and ties some of them to the studio. Control runs both ways: a
 * triggered action calls the studio, and the studio's change signals update the enabled state of
 * saving a calibration and the look of the video command. Each state is also read once at
 * construction, because the signals report only later changes.
 */
#include "ui/Befehle.h"

#include "state/Studio.h"
#include "ui/Farben.h"
#include "ui/Symbole.h"

#include <QKeySequence>

namespace glimmwarte {

Befehle::Befehle(Studio& studio, QObject* parent)
    : QObject(parent), rohaufnahmeOeffnen(new QAction(tr("Rohaufnahme öffnen …"), this)),
      kalibrierungSichern(new QAction(tr("Kalibrierung sichern …"), this)),
      kalibrierungLaden(new QAction(tr("Kalibrierung laden …"), this)),
      ablageZeigen(new QAction(tr("Ablage zeigen"), this)), beenden(new QAction(tr("Beenden"), this)),
      foto(new QAction(tr("Foto"), this)), video(new QAction(this)), aktualisieren(new QAction(this)),
      ueber(new QAction(tr("Über Glimmwarte"), this)) {
    rohaufnahmeOeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    beenden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    beenden->setMenuRole(QAction::QuitRole);
    ueber->setMenuRole(QAction::AboutRole);
    foto->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    video->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // Limits these shortcuts to the window that holds the action.
    for (QAction* a : {rohaufnahmeOeffnen, beenden, foto, video}) {
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // The tooltips read the shortcuts back through tastenText, so they must be set after them.
    foto->setToolTip(tr("Foto sichern (%1)").arg(tastenText(foto)));
    video->setToolTip(tr("Video aufnehmen oder stoppen (%1)").arg(tastenText(video)));
    ablageZeigen->setToolTip(tr("Ablage im Dateimanager zeigen"));

    foto->setIcon(symbol("camera-photo", "kamera"));
    ablageZeigen->setIcon(symbol("folder", "ordner"));

    // The lambda drops the checked flag that triggered carries.
    connect(foto, &QAction::triggered, &studio, [&studio] { studio.foto(); });
    connect(video, &QAction::triggered, &studio, &Studio::aufnahmeUmschalten);
    connect(ablageZeigen, &QAction::triggered, &studio, &Studio::ordnerZeigen);

    // Only a calibration in force can be saved.
    const auto sicherbar = [this, &studio] {
        kalibrierungSichern->setEnabled(studio.kalibrierung().has_value());
    };
    sicherbar();
    connect(&studio, &Studio::kalibrierungGeaendert, this, sicherbar);

    // Gives the video action its first text and icon, as it was created without either. A valid
    // start time means that a recording runs.
    videoZeigen(studio.aufnahmeSeit().isValid());
    connect(&studio, &Studio::aufnahmeSeitGeaendert, this,
            [this, &studio] { videoZeigen(studio.aufnahmeSeit().isValid()); });
}

void Befehle::videoZeigen(bool laeuft) {
    // Set before the signal below, so that listeners asking aufnahmeLaeuft or videoWortStil get
    // the new state.
    _aufnahmeLaeuft = laeuft;
    if (laeuft) {
        video->setText(tr("Video stoppen"));
        video->setIcon(einfarbig(symbol("media-playback-stop", "stopp"), Farben::rot));
    } else {
        video->setText(tr("Video aufnehmen"));
        video->setIcon(symbol("media-record", "aufnahme"));
    }
    emit aufnahmeGeaendert();
}

QString Befehle::videoWortStil() const {
    // The empty style outside a recording leaves the word in its normal colour.
    return _aufnahmeLaeuft ? QStringLiteral("color: %1;").arg(Farben::rot.name()) : QString();
}

QString Befehle::tastenText(const QAction* aktion) {
    return aktion->shortcut().toString(QKeySequence::NativeText);
}

} // namespace glimmwarte
