#pragma once
// The operations' globals with every code list and the validator as start-up makes them, and
// rectifications built from a row of values: an operation of 2012 "4T" declared with "FR" and its base
// corrected from 100 to 150 unless said otherwise.
#include "DKLIB_GERR/clsRegError.h"
#include "Datos/clsGestorValidar349.h"
#include "Inicio/DEKOR_MAIN.h"
#include "OperacionesFixture.h"

struct ValoresRectificacion {
    int ejercicio = 2012;
    const char* periodo = "4T";
    const char* paisD = "FR";
    const char* nifD = "40303265045";
    const char* nomD = "SOCIETE";
    const char* claveD = "E";
    const char* baseD = "100";
    const char* paisR = "FR";
    const char* nifR = "40303265045";
    const char* nomR = "SOCIETE";
    const char* claveR = "E";
    const char* baseR = "150";
};

class RectificacionesFixture : public OperacionesFixture {
protected:
    void SetUp() override
    {
        OperacionesFixture::SetUp();
        if (HasFatalFailure())
            return;
        g.colListas = vb::Collection::New();
        ASSERT_TRUE(DEKOR_MAIN::booCargarListas());
        g.objGestorValidar = std::make_shared<DEKOR_2012_Datos::clsGestorValidar349>();
        lista = g.objGestorErrores->objCrearListaErrores();
    }

    vb::CollectionPtr Rect(const ValoresRectificacion& v)
    {
        const auto t = [](const char* s) { return QString::fromUtf8(s); };
        return Instancia("RECTIFICACION", {{"EJERCICIO_D", qint32(v.ejercicio)},
                                           {"COD_PERIODO_D", t(v.periodo)},
                                           {"COD_PAIS_D", t(v.paisD)},
                                           {"NIF_COM_D", t(v.nifD)},
                                           {"NOM_D", t(v.nomD)},
                                           {"CLAVE_D", t(v.claveD)},
                                           {"BASE_IMP_D", QVariant::fromValue(Importe(v.baseD))},
                                           {"COD_PAIS_R", t(v.paisR)},
                                           {"NIF_COM_R", t(v.nifR)},
                                           {"NOM_R", t(v.nomR)},
                                           {"CLAVE_R", t(v.claveR)},
                                           {"BASE_IMP_R", QVariant::fromValue(Importe(v.baseR))}});
    }
    // The data collection of the declaration of that exercise and period holding the rectification.
    vb::Collection DatosRect(const ValoresRectificacion& v, int ejercicio = 2013, const char* periodo = "1T")
    {
        vb::Collection datos = Datos(nullptr, ejercicio, periodo);
        datos.Add(vb::ToVariant(Rect(v)), QStringLiteral("RECTIFICACION"));
        return datos;
    }
    // The records of the list, each "code|object|field|value".
    QStringList Errores()
    {
        QStringList r;
        for (int i = 1; i <= lista->colErrores->Count(); ++i) {
            const auto e = vb::ToObjectAs<DKLIB_GERR::clsRegError>(lista->colErrores->Item(i));
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(e->lngCodigo)
                     .arg(e->strObjeto, e->objCampo->strNombre, e->objCampo->strValor);
        }
        return r;
    }

    std::shared_ptr<DKLIB_GERR::clsListaErrores> lista;
};
