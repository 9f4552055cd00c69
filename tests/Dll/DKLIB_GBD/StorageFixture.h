#pragma once
// Fixtures of the storage interface tests: small databases made through the database layer, a
// second process that holds a database, and a message service that acts while a box is shown.
#include "dao/Dao.h"
#include "support/Databases.h"
#include "support/TestEnv.h"
#include "vb/Collection.h"
#include "vb/MessageService.h"

#include <QProcess>
#include <QStringList>
#include <functional>

namespace gbd_pruebas {

using testing_support::CreateScratchDatabase;

// Stores the query `nombre` in the database file.
inline void CrearConsulta(const QString& ruta, const QString& nombre, const QString& sql)
{
    dao::DBEngine motor;
    dao::DatabasePtr db = motor.OpenDatabase(ruta);
    db->CreateQueryDef(nombre, sql);
    db->Close();
}

// A collection of texts, unkeyed.
inline vb::Collection Textos(const QStringList& textos)
{
    vb::Collection c;
    for (const QString& t : textos)
        c.Add(t);
    return c;
}

// The texts of a row collection, by position.
inline QStringList TextosDe(const vb::Collection& c)
{
    QStringList r;
    for (const QVariant& v : c)
        r << v.toString();
    return r;
}

inline QList<QStringList> FilasDe(const vb::Collection& filas)
{
    QList<QStringList> r;
    for (const QVariant& v : filas)
        r << TextosDe(*vb::ToCollection(v));
    return r;
}

// A condition item of booRecuperarDatos.
inline QVariant Condicion(const QString& campo, const QString& tipo, const QString& valor)
{
    vb::CollectionPtr c = vb::Collection::New();
    c->Add(campo, QStringLiteral("CAMPO"));
    c->Add(tipo, QStringLiteral("TIPO"));
    c->Add(valor, QStringLiteral("VALOR"));
    return vb::ToVariant(c);
}

// A second process holding a database open ("exclusiva" or "compartida") until Soltar.
class OtroProceso {
public:
    OtroProceso(const QString& ruta, const QString& modo)
    {
        m_proceso.start(QStringLiteral(GBD_RETENER_BD), {ruta, modo});
        m_proceso.waitForStarted(10000);
        m_proceso.waitForReadyRead(10000);
        m_respuesta = QString::fromLocal8Bit(m_proceso.readLine()).trimmed();
    }
    ~OtroProceso() { Soltar(); }
    bool Abierta() const { return m_respuesta == QLatin1String("ABIERTA"); }
    QString Respuesta() const { return m_respuesta; }
    void Soltar()
    {
        if (m_proceso.state() == QProcess::NotRunning)
            return;
        m_proceso.closeWriteChannel();
        if (!m_proceso.waitForFinished(10000))
            m_proceso.kill();
        m_proceso.waitForFinished(10000);
    }

private:
    QProcess m_proceso;
    QString m_respuesta;
};

// A message service that records every box and answers through a function, which may change the
// world before it answers (put a file back, let another process go).
class ServicioConAccion : public vb::MessageService {
public:
    struct Caja {
        QString texto;
        QString titulo;
        int estilo;
    };
    explicit ServicioConAccion(std::function<int(const Caja&, int vez)> responder) : m_responder(std::move(responder))
    {
    }
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        cajas.append({prompt, title, style});
        return m_responder(cajas.last(), int(cajas.size()));
    }
    bool InputBox(const QString&, const QString&, const QString&, QString&) override { return false; }
    bool OpenFile(const vb::FileChoice&, QString&) override { return false; }
    bool SaveFile(const vb::FileChoice&, QString&) override { return false; }
    bool ChooseFolder(const QString&, const QString&, QString&) override { return false; }
    bool ChoosePrinter(vb::PrinterChoice&) override { return false; }
    QList<Caja> cajas;

private:
    std::function<int(const Caja&, int)> m_responder;
};

// Installs a ServicioConAccion for the scope.
class InstalarServicio {
public:
    explicit InstalarServicio(std::function<int(const ServicioConAccion::Caja&, int)> responder)
    {
        auto s = std::make_unique<ServicioConAccion>(std::move(responder));
        servicio = s.get();
        m_anterior = vb::SetMessageService(std::move(s));
    }
    ~InstalarServicio() { vb::SetMessageService(std::move(m_anterior)); }
    ServicioConAccion* servicio;

private:
    std::unique_ptr<vb::MessageService> m_anterior;
};

} // namespace gbd_pruebas
