// A second workstation for the tests: "segundo_puesto <program folder> <reference database> <write
// database> <REQ|REC|REP>" opens a new document of that kind, prints "abierto <number>", waits for a
// line on its input, stores the document's first data group as a new row and prints
// "guardado <number> <1 when stored, else 0>".
#include "DKDOC/VARGLOBAL.h"
#include "DKDOC/clsRectificacion.h"
#include "DKDOC/clsRecurso.h"
#include "DKDOC/clsRequerimiento.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

class Procesador : public DKDOC::IProcesadorImpresion {
public:
    bool booInicializar(const dao::DatabasePtr&, const QString&, const QString&, const QString&, const QString&,
                        int32_t, int32_t, int32_t, const QString&, const QString&, const QString&, const QString&,
                        const QString&, const QString&) override
    {
        return true;
    }
    void Terminar() override {}
};

// The main window: what a user does between opening a new document and storing it.
class Ventana : public DKDOC::IVentanaPrincipal {
public:
    void Inicializar(DKDOC::DocumentFrame& p_objDocumento, const vb::CollectionPtr&, const vb::CollectionPtr&,
                     const QString&, const QString&) override
    {
        m_doc = &p_objDocumento;
    }
    void MostrarModal() override
    {
        std::printf("abierto %d\n", m_doc->lngSecuencia);
        std::fflush(stdout);
        std::string linea;
        std::getline(std::cin, linea);
        const QString objeto = QString::fromLatin1(m_doc->Tipo().objeto);
        const vb::CollectionPtr instancia = vb::Collection::New();
        m_doc->booNuevo(*instancia);
        vb::Collection datos;
        datos.Add(vb::ToVariant(instancia), objeto);
        const bool guardado =
            m_doc->booMEM_BAS(datos, QStringLiteral("C"), QString::fromLatin1(m_doc->Tipo().grupos[0]), true, false);
        std::printf("guardado %d %d\n", m_doc->lngSecuencia, guardado ? 1 : 0);
        std::fflush(stdout);
    }

private:
    DKDOC::DocumentFrame* m_doc = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    DKDOC::VARGLOBAL::Instance().strRutaAplicacion = QString::fromLocal8Bit(argv[1]);
    DKDOC::IProcesadorImpresion::Instalar([] { return std::make_shared<Procesador>(); });
    const std::string tipo = argv[4];
    std::unique_ptr<DKDOC::DocumentFrame> doc;
    if (tipo == "REQ")
        doc = std::make_unique<DKDOC::clsRequerimiento>();
    else if (tipo == "REC")
        doc = std::make_unique<DKDOC::clsRectificacion>();
    else
        doc = std::make_unique<DKDOC::clsRecurso>();
    DKDOC::IVentanaPrincipal::Instalar(QString::fromLatin1(doc->Tipo().ventana),
                                       [] { return std::make_unique<Ventana>(); });
    doc->strBDZuvozazaZazaz = QString::fromLocal8Bit(argv[2]);
    doc->strBDEscrituraQJ = QString::fromLocal8Bit(argv[3]);
    if (auto* q = dynamic_cast<DKDOC::clsRequerimiento*>(doc.get()))
        q->MostrarRequerimiento(QStringLiteral("C"), QStringLiteral("349"), false);
    else if (auto* r = dynamic_cast<DKDOC::clsRectificacion*>(doc.get()))
        r->MostrarRectificacion(QStringLiteral("C"), QStringLiteral("349"), false);
    else if (auto* p = dynamic_cast<DKDOC::clsRecurso*>(doc.get()))
        p->MostrarRecurso(QStringLiteral("C"), QStringLiteral("349"), false);
    return 0;
}
