// The viewer window reading a support file into its tree, offscreen with its progress window, against
// a bare loop that does the same work in plain code of its own, calling nothing of the viewer nor of
// its record-format engine: the file read in blocks and cut into lines as the window reads it
// (Windows-1252, CR LF, a lone CR or LF), each record's format told by its defining fields and every
// field of it checked as the engine checks it (a field that must have a value, digits in a numeric
// one), the rectification taken as the unknown format when it fails the operation's checks, the value
// of the type's content field taken, and a tree of plain structures built: for each record a node of
// key, text and position, hung under the last node of its parent type and found by its key; no
// progress. The layouts and the record types are read beforehand from the tables the viewer loads
// (MI_FORMATO_ENTRADA, VISOR_REGISTROS_TRATABLES); before the rounds the loop's tree is checked to be
// the window's, node by node. The files hold a declarant ("1"), its signature ("8"), then operations
// ("2") and rectifications ("9") in turn, built by the record-format engine from the built reference
// database: N records and 2N records. In --rondas=R rounds (7 unless given), each the tree at N, the
// tree at 2N and the loop at N one after the other (the loop first in every other round). Each round's
// processor times are listed; the last line gives the medians over the rounds of the ratio of the tree
// to the loop at N (meant to stay within 2) and of the tree at 2N over the tree at N (meant to stay
// within 2.2). Processor time, and a round's figures taken from work done one after the other: on a
// machine shared with other work, elapsed times and single runs measure the other work too.
#include "DKLIB_VISOR/Formularios/F_PANTALLA_VISOR.h"
#include "DKLIB_VISOR/Formularios/clsVisor.h"
#include "dao/Dao.h"
#include "forms/TreeView.h"
#include "support/BenchmarkTimes.h"
#include "vb/CodePage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int g_registros = 100000;
int g_numRondas = 7;
DKLIB_VISOR_Formularios::clsVisor* g_visor = nullptr;
QString g_carpeta;

QString Fichero(int n)
{
    return QDir(g_carpeta).filePath(QStringLiteral("soporte_%1.txt").arg(n));
}

// Writes the support file of n records.
void EscribirFichero(int n)
{
    auto& motor = *g_visor->GesFicheros;
    auto registro = [&](const char* formato, int i) {
        QString r = motor.strMAVAC_FTO(QString::fromLatin1(formato));
        motor.booFTO_AsignarValor(r, QStringLiteral("2012"), QStringLiteral("EJERCICIO"), QString(), 0);
        const char* campo =
            std::strcmp(formato, "1") == 0 || std::strcmp(formato, "8") == 0 ? "NIF_DECLARANTE" : "NIF_OPERADOR";
        motor.booFTO_AsignarValor(r, QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')), QString::fromLatin1(campo),
                                  QString(), 0, QString::fromLatin1(formato));
        return vb::CodePage::ToWindows1252(r) + "\r\n";
    };
    QByteArray bytes = registro("1", 0) + registro("8", 0);
    for (int i = 2; i < n; ++i)
        bytes += registro(i % 2 == 0 ? "2" : "9", i);
    QFile f(Fichero(n));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(Fichero(n)));
}

// The tree of the file of n records read into a window of its own (the reading alone timed); False
// when it does not hold every record.
bool Arbol(int n, testing_support::BenchmarkTime& tiempo)
{
    DKLIB_VISOR_Formularios::F_PANTALLA_VISOR ventana;
    ventana.objVisor = g_visor;
    ventana.Load();
    testing_support::BenchmarkClock reloj;
    ventana.CargarArbol(Fichero(n));
    tiempo = reloj.Take();
    const int nodos = ventana.Arbol().GetNodes().Count();
    ventana.Unload();
    return nodos == n;
}

// ---- The bare loop: the window's work in plain code ---------------------------------------------

// One field of a record format: where it starts (from 0) and its length, whether it holds digits
// only and must have a value, and, for a field that tells the record's format, the value it holds
// then (without blanks, in capitals).
struct CampoPlano {
    qsizetype inicio = 0;
    qsizetype largo = 0;
    bool numerico = false;
    bool obligatorio = false;
    bool define = false;
    QString valorDefine;
};

// One record format: its fields in order, those that tell it, and each field's place by its name.
struct FormatoPlano {
    QString nombre;
    std::vector<CampoPlano> campos;
    std::vector<int> definidores;
    QHash<QString, int> porNombre;
};

// One record type of the viewer: the field shown beside its description, and its parent type in a
// collective and in an individual file ("RAIZ" at the top; none when it names the type itself).
struct TipoPlano {
    QString campo, descripcion, padreColectiva, padreIndividual;
    bool exclusivoColectivas = false;
};

struct Tablas {
    std::vector<FormatoPlano> formatos; // in the order of their names, as they are tried
    QHash<QString, int> formatoPorNombre;
    QHash<QString, TipoPlano> tipos;
    QString desconocido; // the format a record that fails the checks of its own is tried as
};

QString Texto(const dao::Recordset& rs, const char* columna)
{
    const QVariant v = rs.Value(QString::fromLatin1(columna));
    return v.isNull() || v.typeId() == QMetaType::Nullptr ? QString() : v.toString();
}

// Reads the layouts and record types from the reference database, as the viewer loads them. Answers
// empty, or what in them the loop does not decode (a repeated table, a type other than text and
// number).
QString CargarTablas(const QString& bd, Tablas& t)
{
    dao::DBEngine motor;
    const dao::DatabasePtr db = motor.OpenDatabase(bd, false, true);
    {
        const dao::RecordsetPtr rs =
            db->OpenRecordset(QStringLiteral("SELECT * FROM [MI_FORMATO_ENTRADA] ORDER BY [TIPO_REG], [ORDEN]"));
        qsizetype posicion = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString nombre = Texto(*rs, "TIPO_REG");
            if (t.formatos.empty() || t.formatos.back().nombre != nombre) {
                t.formatoPorNombre.insert(nombre, int(t.formatos.size()));
                t.formatos.push_back({nombre, {}, {}, {}});
                posicion = 0;
            }
            FormatoPlano& f = t.formatos.back();
            const QString tipo = Texto(*rs, "TIPO_DATO").trimmed().toUpper();
            if (Texto(*rs, "CONTADOR").trimmed().toUpper() == QLatin1String("TAB") ||
                (tipo != QLatin1String("TXT") && tipo != QLatin1String("NUM")))
                return QStringLiteral("el formato %1 tiene un campo %2 de tipo %3")
                    .arg(nombre, Texto(*rs, "NOMBRE"), tipo);
            CampoPlano c;
            c.inicio = posicion;
            c.largo = Texto(*rs, "LONGITUD").toInt();
            c.numerico = tipo == QLatin1String("NUM");
            c.obligatorio = Texto(*rs, "OBLIGATORIO").trimmed().toUpper() == QLatin1String("S");
            c.define = Texto(*rs, "DEFINE_REG").trimmed().toUpper() == QLatin1String("S");
            c.valorDefine = Texto(*rs, "VAL_DEF").trimmed().toUpper();
            posicion += c.largo;
            if (c.define)
                f.definidores.push_back(int(f.campos.size()));
            f.porNombre.insert(Texto(*rs, "NOMBRE").trimmed().toUpper(), int(f.campos.size()));
            f.campos.push_back(c);
        }
    }
    const dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [VISOR_REGISTROS_TRATABLES]"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString tipo = Texto(*rs, "TIPO_REG");
        TipoPlano p{Texto(*rs, "CAMPO_CONTENIDO"), Texto(*rs, "DES_CAS"), Texto(*rs, "PADRE_COLECTIVA"),
                    Texto(*rs, "PADRE_INDIVIDUAL"),
                    Texto(*rs, "EXCLUSIVO_COLECTIVAS").trimmed().toUpper() == QLatin1String("S")};
        if (p.padreColectiva == tipo)
            p.padreColectiva.clear();
        if (p.padreIndividual == tipo)
            p.padreIndividual.clear();
        t.tipos.insert(tipo, p);
    }
    db->Close();
    return QString();
}

// The text without the blanks at its ends.
QStringView SinBlancos(QStringView s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && s[i] == u' ')
        ++i;
    while (j > i && s[j - 1] == u' ')
        --j;
    return s.sliced(i, j - i);
}

// The characters of a field in the record; fewer, or none, where the record ends before it.
QStringView Trozo(QStringView registro, const CampoPlano& c)
{
    if (c.inicio >= registro.size())
        return {};
    return registro.sliced(c.inicio, std::min(c.largo, registro.size() - c.inicio));
}

// The first format whose defining fields hold their values; -1 for none.
int Identificar(const Tablas& t, QStringView registro)
{
    for (size_t i = 0; i < t.formatos.size(); ++i) {
        const FormatoPlano& f = t.formatos[i];
        bool es = true;
        for (int d : f.definidores) {
            const CampoPlano& c = f.campos[size_t(d)];
            if (SinBlancos(Trozo(registro, c)).compare(c.valorDefine, Qt::CaseInsensitive) != 0) {
                es = false;
                break;
            }
        }
        if (es)
            return int(i);
    }
    return -1;
}

// Whether every field of the record passes its checks in the format: a value where one is due,
// digits only in a numeric field.
bool Verificar(const FormatoPlano& f, QStringView registro)
{
    bool correcto = true;
    for (const CampoPlano& c : f.campos) {
        const QStringView valor = Trozo(registro, c);
        if (c.obligatorio && valor.isEmpty())
            correcto = false;
        if (c.numerico)
            for (QChar ch : valor)
                if (ch < u'0' || ch > u'9') {
                    correcto = false;
                    break;
                }
    }
    return correcto;
}

// The format of a record as the viewer tells it: the format it is identified as when it passes all
// its checks and is a type of the viewer; else the unknown format when the record, its first
// character made that format's, passes that format's checks; else none.
QString Formato(const Tablas& t, const QString& registro)
{
    const int i = Identificar(t, registro);
    if (i >= 0 && Verificar(t.formatos[size_t(i)], registro))
        return t.tipos.contains(t.formatos[size_t(i)].nombre) ? t.formatos[size_t(i)].nombre : QString();
    if (SinBlancos(t.desconocido).isEmpty())
        return t.desconocido;
    const auto d = t.formatoPorNombre.constFind(t.desconocido);
    if (d == t.formatoPorNombre.constEnd())
        return QString();
    QString cambiado = registro;
    if (!cambiado.isEmpty())
        cambiado[0] = t.desconocido.at(0);
    return Verificar(t.formatos[size_t(*d)], cambiado) ? t.desconocido : QString();
}

// The value of a named field of the record in the format it is identified as; empty when it has no
// such field or the record ends before the field does.
QString ValorCampo(const Tablas& t, const QString& registro, const QString& campo)
{
    const int i = Identificar(t, registro);
    if (i < 0)
        return QString();
    const FormatoPlano& f = t.formatos[size_t(i)];
    const auto c = f.porNombre.constFind(campo.trimmed().toUpper());
    if (c == f.porNombre.constEnd())
        return QString();
    const CampoPlano& k = f.campos[size_t(*c)];
    if (registro.size() < k.inicio + k.largo)
        return QString();
    return SinBlancos(Trozo(registro, k)).toString();
}

// A file read line by line: each line decoded as Windows-1252 and ended by CR LF, a lone CR or a lone
// LF, with the 1-based byte position at which it begins.
class Lineas {
public:
    explicit Lineas(const QString& fichero) : m_fichero(fichero) { m_abierto = m_fichero.open(QIODevice::ReadOnly); }
    bool Abierto() const { return m_abierto; }

    bool Leer(QString& linea, qint64& posicion)
    {
        if (m_pos >= m_bufer.size() && !Llenar())
            return false;
        posicion = m_consumido + 1;
        QByteArray partida;
        for (;;) {
            if (m_pos >= m_bufer.size() && !Llenar()) {
                linea = Decodificar(partida);
                return true;
            }
            const char* inicio = m_bufer.constData() + m_pos;
            const qsizetype resto = m_bufer.size() - m_pos;
            qsizetype k = 0;
            while (k < resto && inicio[k] != '\r' && inicio[k] != '\n')
                ++k;
            m_pos += k + (k < resto ? 1 : 0);
            m_consumido += k + (k < resto ? 1 : 0);
            if (k == resto) {
                partida.append(inicio, k);
                continue;
            }
            const char fin = inicio[k];
            linea = partida.isEmpty() ? Decodificar(QByteArrayView(inicio, k)) : Decodificar(partida.append(inicio, k));
            if (fin == '\r' && (m_pos < m_bufer.size() || Llenar()) && m_bufer.at(m_pos) == '\n') {
                ++m_pos;
                ++m_consumido;
            }
            return true;
        }
    }

private:
    bool Llenar()
    {
        m_bufer.resize(1 << 16);
        const qint64 leidos = m_fichero.read(m_bufer.data(), m_bufer.size());
        m_bufer.resize(std::max<qint64>(0, leidos));
        m_pos = 0;
        return leidos > 0;
    }
    static QString Decodificar(QByteArrayView bytes)
    {
        // Windows-1252 differs from Latin-1 only in 80 to 9F.
        static constexpr std::array<char16_t, 32> kAltos = {
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
        };
        QString texto = QString::fromLatin1(bytes);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b >= 0x80 && b <= 0x9F)
                texto[i] = QChar(kAltos[size_t(b - 0x80)]);
        }
        return texto;
    }

    QFile m_fichero;
    bool m_abierto = false;
    QByteArray m_bufer;
    qsizetype m_pos = 0;
    qint64 m_consumido = 0;
};

// A node of the plain tree: its key, text and position in the file, its parent (-1 at the top) and
// its children in order.
struct NodoPlano {
    QString clave, texto, etiqueta;
    int padre = -1;
    std::vector<int> hijos;
    bool expandido = false;
};

struct ArbolPlano {
    std::vector<NodoPlano> nodos; // in order of addition
    QHash<QString, int> porClave;
    std::vector<int> raices;
};

// The bare loop over the lines of the file of n records: each record's format told and checked, its
// content value taken and its node hung in the plain tree under the last node of its parent type;
// False when the file cannot be read or a record has no node of its parent type to hang under.
bool Bucle(int n, const Tablas& t, ArbolPlano& arbol)
{
    Lineas lector(Fichero(n));
    if (!lector.Abierto())
        return false;
    const QString raiz = QStringLiteral("RAIZ");
    bool colectivo = false;
    QHash<QString, QString> ultimas; // each type's last key
    int contador = 0;
    QString linea;
    qint64 posicion = 0;
    while (lector.Leer(linea, posicion)) {
        if (linea.isEmpty())
            continue;
        const QString formato = Formato(t, linea);
        if (formato.isEmpty())
            continue;
        const TipoPlano tipo = t.tipos.value(formato);
        if (contador == 0 && tipo.exclusivoColectivas)
            colectivo = true;
        ++contador;
        const QString clave = QStringLiteral("K_") + QString::number(contador);
        const QString valor = ValorCampo(t, linea, tipo.campo);
        QString texto;
        texto.reserve(tipo.descripcion.size() + 2 + valor.size());
        texto.append(tipo.descripcion).append(QLatin1String(": ")).append(valor);
        const QString& padre = colectivo ? tipo.padreColectiva : tipo.padreIndividual;
        int indicePadre = -1;
        if (padre != raiz) {
            const auto p = arbol.porClave.constFind(ultimas.value(padre));
            if (p == arbol.porClave.constEnd())
                return false;
            indicePadre = *p;
        }
        const int indice = int(arbol.nodos.size());
        arbol.nodos.push_back({clave, texto, QString::number(posicion), indicePadre, {}, true});
        arbol.porClave.insert(clave, indice);
        (indicePadre < 0 ? arbol.raices : arbol.nodos[size_t(indicePadre)].hijos).push_back(indice);
        ultimas.insert(formato, clave);
    }
    return int(arbol.nodos.size()) == n;
}

// Where the plain tree of the file of n records differs from the window's: each node's key, text,
// position and parent, in order of addition; empty when they are the same.
QString Diferencias(int n, const Tablas& t)
{
    DKLIB_VISOR_Formularios::F_PANTALLA_VISOR ventana;
    ventana.objVisor = g_visor;
    ventana.Load();
    ventana.CargarArbol(Fichero(n));
    const forms::Nodes& nodos = ventana.Arbol().GetNodes();
    ArbolPlano arbol;
    Bucle(n, t, arbol);
    QString diferencia;
    if (nodos.Count() != int(arbol.nodos.size()))
        diferencia =
            QStringLiteral("%1 nodos en la ventana, %2 en el bucle").arg(nodos.Count()).arg(arbol.nodos.size());
    for (int i = 1; diferencia.isEmpty() && i <= nodos.Count(); ++i) {
        const forms::Node* nodo = nodos.Item(i);
        const NodoPlano& plano = arbol.nodos[size_t(i - 1)];
        const QString padre = nodo->Parent() ? nodo->Parent()->Key() : QString();
        const QString padrePlano = plano.padre < 0 ? QString() : arbol.nodos[size_t(plano.padre)].clave;
        if (nodo->Key() != plano.clave || nodo->Text() != plano.texto || nodo->Tag() != plano.etiqueta ||
            padre != padrePlano)
            diferencia = QStringLiteral("nodo %1: ventana %2 \"%3\" en %4 bajo %5, bucle %6 \"%7\" en %8 bajo %9")
                             .arg(i)
                             .arg(nodo->Key(), nodo->Text(), nodo->Tag(), padre, plano.clave, plano.texto,
                                  plano.etiqueta, padrePlano);
    }
    ventana.Unload();
    return diferencia;
}

struct Ronda {
    testing_support::BenchmarkTime arbol, arbol2, bucle;
};
std::vector<Ronda> g_rondas;

Tablas g_tablas;

void BM_Ronda(benchmark::State& state)
{
    const int n = g_registros;
    for (auto _ : state) {
        Ronda r;
        const bool buclePrimero = g_rondas.size() % 2 == 1;
        bool bucleEntero = true;
        const auto bucle = [&] {
            ArbolPlano arbol;
            testing_support::BenchmarkClock reloj;
            bucleEntero = Bucle(n, g_tablas, arbol);
            benchmark::DoNotOptimize(arbol.nodos.data());
            r.bucle = reloj.Take();
        };
        if (buclePrimero)
            bucle();
        const bool enteros = Arbol(n, r.arbol) && Arbol(2 * n, r.arbol2);
        if (!buclePrimero)
            bucle();
        if (!enteros || !bucleEntero) {
            state.SkipWithError(!enteros ? "the tree does not hold every record"
                                         : "the loop does not hold every record");
            return;
        }
        g_rondas.push_back(r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_registros = std::max(4, testing_support::TakeBenchmarkOption(argc, argv, "--registros=", g_registros));
    g_numRondas = std::max(1, testing_support::TakeBenchmarkOption(argc, argv, "--rondas=", g_numRondas));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_carpeta = dir.path();
    auto visor = std::make_unique<DKLIB_VISOR_Formularios::clsVisor>();
    visor->strFicheroConfiguracion = QDir(dir.path()).filePath(QStringLiteral("Visor.ini"));
    visor->strFormatoDesconocido = QStringLiteral("9");
    visor->strBDL = QDir(QStringLiteral(DEKOR_PROGDIR_BUILD)).filePath(QStringLiteral("REZIRE12.DOZ"));
    visor->strTablaFormatoEntrada = QStringLiteral("MI_FORMATO_ENTRADA");
    visor->strMascaraFicDisquete = QStringLiteral("*.*");
    visor->strMascaraFicInternet = QStringLiteral("*.349");
    if (!visor->booInicializar()) {
        std::fprintf(stderr, "el visor no se inicializa\n");
        return 1;
    }
    g_visor = visor.get();
    const int n = g_registros;
    EscribirFichero(n);
    EscribirFichero(2 * n);
    g_tablas.desconocido = visor->strFormatoDesconocido;
    if (const QString falta = CargarTablas(visor->strBDL, g_tablas); !falta.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(falta));
        return 1;
    }
    if (const QString diferencia = Diferencias(n, g_tablas); !diferencia.isEmpty()) {
        std::fprintf(stderr, "el árbol del bucle no es el de la ventana: %s\n", qPrintable(diferencia));
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Ronda", BM_Ronda)
        ->Iterations(1)
        ->Repetitions(g_numRondas)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_visor = nullptr;
    if (g_rondas.empty())
        return 1;
    std::vector<double> razones, escalas;
    for (const Ronda& r : g_rondas) {
        std::printf("ronda: árbol %.3f s, árbol doble %.3f s, bucle %.3f s (tiempo real %.3f, %.3f, %.3f s)\n",
                    r.arbol.cpu, r.arbol2.cpu, r.bucle.cpu, r.arbol.real, r.arbol2.real, r.bucle.real);
        razones.push_back(r.bucle.cpu > 0 ? r.arbol.cpu / r.bucle.cpu : 0.0);
        escalas.push_back(r.arbol.cpu > 0 ? r.arbol2.cpu / r.arbol.cpu : 0.0);
    }
    std::printf("\n%d y %d registros\n", n, 2 * n);
    std::printf("visor: mediana de %d rondas: razón %.2f, escala %.2f (objetivo: 2 y 2,2 como mucho)\n",
                int(g_rondas.size()),
                testing_support::Median(razones), testing_support::Median(escalas));
    return 0;
}
