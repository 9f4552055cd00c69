/*
 * Hands calls on to the members of one ClsPresentacion under the same names. No member adds logic,
 * state or error handling, so a result, an exception or a value written into a reference argument
 * reaches the caller exactly as the presentation object gave it. Since private members are named
 * here, the code compiles only while ClsPresentacion declares this class a friend.
 */
#pragma once
// Reaches the private procedures of ClsPresentacion, for the library's tests.
#include "Presentacion/ClsPresentacion.h"

namespace DEKOR_2012_Presentacion {

class ClsPresentacionAcceso {
public:
    // Keeps a reference and not a copy: p must outlive this object, and changes made through the
    // calls are made to p itself.
    explicit ClsPresentacionAcceso(ClsPresentacion& p) : m(p) {}
    bool booComprobarDuplicados(vb::Collection& c, QString& d) { return m.booComprobarDuplicados(c, d); }
    int32_t lngNumTotalReg(vb::Collection& c, bool p) { return m.lngNumTotalReg(c, p); }
    // Perfect forwarding keeps an lvalue argument an lvalue, so output parameters are filled in
    // the caller's own variables. The argument list is checked where a call instantiates the
    // template, and default arguments of the target still apply to what the call leaves out.
    template <class... A>
    QString strSqlConsultaNumTotalReg(A&&... a) { return m.strSqlConsultaNumTotalReg(std::forward<A>(a)...); }
    template <class... A>
    bool booObtenerDatosPresentacion(A&&... a) { return m.booObtenerDatosPresentacion(std::forward<A>(a)...); }
    template <class... A>
    bool booObtenerDecOperRect(A&&... a) { return m.booObtenerDecOperRect(std::forward<A>(a)...); }
    template <class... A>
    bool booObtenerDatosPresentador(A&&... a) { return m.booObtenerDatosPresentador(std::forward<A>(a)...); }
    template <class... A>
    bool booObtenerDatosDeclarante(A&&... a) { return m.booObtenerDatosDeclarante(std::forward<A>(a)...); }
    template <class... A>
    bool booObtenerDatosOperaciones(A&&... a) { return m.booObtenerDatosOperaciones(std::forward<A>(a)...); }
    template <class... A>
    bool booObtenerDatosRectificaciones(A&&... a) { return m.booObtenerDatosRectificaciones(std::forward<A>(a)...); }

    template <class... A>
    bool booCrearFichero(A&&... a) { return m.booCrearFichero(std::forward<A>(a)...); }
    bool booRecuperarDatosAdicionalesR1(vb::Collection& c) { return m.booRecuperarDatosAdicionalesR1(c); }
    bool booRecuperarDatosAdicionalesR8(vb::Collection& c) { return m.booRecuperarDatosAdicionalesR8(c); }
    bool booCargarMAC(vb::Collection& o, const QString& n, vb::Collection& mac) { return m.booCargarMAC(o, n, mac); }
    QString strPasarACentieuros(const QString& v) { return m.strPasarACentieuros(v); }
    template <class... A>
    bool booCrearRegistroDeclaracion(A&&... a) { return m.booCrearRegistroDeclaracion(std::forward<A>(a)...); }
    template <class... A>
    bool booCrearRegistroOperacion(A&&... a) { return m.booCrearRegistroOperacion(std::forward<A>(a)...); }
    template <class... A>
    bool booCrearRegistroRectificacion(A&&... a) { return m.booCrearRegistroRectificacion(std::forward<A>(a)...); }

    template <class... A>
    void WriteParameterFile(A&&... a) { m.WriteParameterFile(std::forward<A>(a)...); }
    bool booHayErrorGrave(const QString& f) { return m.booHayErrorGrave(f); }
    // The auto return lets the caller receive the result without its type being named here; it is
    // deduced as a value, not a reference.
    auto ResultadoErrores(const QString& f) { return m.ResultadoErrores(f); }
    bool JobCompleted(const QString& f) { return m.JobCompleted(f); }
    bool JobCancelled(const QString& f) { return m.JobCancelled(f); }
    template <class... A>
    QString strNombreFichero(A&&... a) { return m.strNombreFichero(std::forward<A>(a)...); }
    // Static like its target, so no presentation object is needed.
    static void MoverFichero(const QString& o, const QString& d) { ClsPresentacion::MoverFichero(o, d); }
    template <class... A>
    bool booActualizarTabla(A&&... a) { return m.booActualizarTabla(std::forward<A>(a)...); }
    template <class... A>
    bool booActualizarMarcaError(A&&... a) { return m.booActualizarMarcaError(std::forward<A>(a)...); }

private:
    // Not owned. Being a reference, it also rules out assigning one accessor to another.
    ClsPresentacion& m;
};

} // namespace DEKOR_2012_Presentacion
