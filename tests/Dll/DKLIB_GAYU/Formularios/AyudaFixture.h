#pragma once
// A help folder of pages written for the tests (an index with links, a chain of ten pages, a long
// page with bookmarks), stand-ins for the desktop (an "xdg-open" on PATH that writes down what it
// opens, the recording document opener) and the user's hand on the help window: links clicked with
// the mouse, toolbar buttons pressed, items chosen from a drop-down menu with the keys.
#include "DKLIB_GAYU/Formularios/F_INTERNET.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"
#include "win/DocumentOpener.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace ayuda_test {

class Ayuda : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the help folder.
    void Escribir(const QString& nombre, const QString& contenido) const;
    // The file URL of a page of the help folder, with "#" and the bookmark when given.
    QString Url(const QString& nombre, const QString& marcador = QString(), bool almohadilla = false) const;
    // Lines that the stand-in "xdg-open" got, waiting for at least `n`.
    QStringList Abiertos(int n) const;

    testing_support::MessageRecorder rec;
    testing_support::ScratchDir dir;
    QString carpeta;
    std::shared_ptr<QStringList> documentos;

private:
    QByteArray m_path;
    std::unique_ptr<win::DocumentOpener> m_abridorPrevio;
};

// The user's hand.
void PulsarBoton(DKLIB_GAYU_Formularios::F_INTERNET& f, const QString& clave);
// Clicks the link whose text is `texto` (scrolled into view first).
void PulsarEnlace(DKLIB_GAYU_Formularios::F_INTERNET& f, const QString& texto);
// Opens the drop-down menu of the button and chooses its item k (from 1) with the arrow keys.
void ElegirDelMenu(DKLIB_GAYU_Formularios::F_INTERNET& f, const QString& clave, int k);
// Waits until the first page has been shown.
void EsperarPrimeraPagina(DKLIB_GAYU_Formularios::F_INTERNET& f);
// The texts and tags of a history menu.
QStringList Textos(DKLIB_GAYU_Formularios::F_INTERNET& f, int boton);
QStringList Etiquetas(DKLIB_GAYU_Formularios::F_INTERNET& f, int boton);

} // namespace ayuda_test
