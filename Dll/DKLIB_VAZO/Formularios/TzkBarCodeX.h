#pragma once
// The one-dimensional barcode control of the windows' tables: its properties by their names, the
// methods paintBarcode, saveToBMP and setSize, and the symbol shown on the control. Its kind for the
// tables is kTzkBarCodeX.
#include "DKLIB_VAZO/Formularios/SuperficieCodigoBarras.h"
#include "forms/ControlTable.h"
#include "forms/Controls.h"

#include <QMap>

class QLabel;

namespace DKLIB_VAZO_Formularios {

class TzkBarCodeX : public forms::UserControl {
    Q_OBJECT
public:
    explicit TzkBarCodeX(const forms::ControlInit& init);

    SuperficieCodigoBarras& Superficie() { return m_superficie; }

    // Paints the symbol on an image of the control's size and shows it.
    void paintBarcode();
    int16_t saveToBMP(const QString& nombre);
    // The control's height, then its width, in twips.
    void setSize(int16_t ancho, int16_t alto);

private:
    void AjustarSuperficie();
    void Mostrar();

    SuperficieCodigoBarras m_superficie;
    QLabel* m_vista = nullptr;
    QMap<QString, qint64> m_coloresVB;
    QString m_fuente = QStringLiteral("MS Sans Serif");
};

inline constexpr forms::ControlKind kTzkBarCodeX = forms::KindOf<TzkBarCodeX>("TzkBarCodeX");

} // namespace DKLIB_VAZO_Formularios
