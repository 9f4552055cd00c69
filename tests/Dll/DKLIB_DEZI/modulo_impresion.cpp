// Plays the print module for the tests. Its one argument is the parameter file.
//
// Plain mode: the parameter file's first line says how to end ("0", "3" ... as the exit code, or
// "abortar") and its second line how many milliseconds to take. It writes the arguments it got, one
// a line, to the parameter file + ".args" when it starts, and "fin" to the parameter file + ".fin"
// just before it ends.
//
// Script mode, when DEZI_MODULO_GUION names a script file: the parameter file is a real job's (an INI
// file). The script's first line says how to end, as above; every further line is appended, as it
// stands, to the errors file that the parameter file names under FICHEROERRORES. It writes its
// arguments to the script + ".args" and a copy of the parameter file, as it found it, to the
// script + ".par".
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

int Terminar(const std::string& fin)
{
    if (fin == "abortar")
        std::abort();
    return std::atoi(fin.c_str());
}

void EscribirArgumentos(const std::string& ruta, int argc, char** argv)
{
    std::ofstream args(ruta);
    for (int i = 1; i < argc; ++i)
        args << argv[i] << "\n";
}

int Guion(const std::string& guion, const std::string& parametros, int argc, char** argv)
{
    EscribirArgumentos(guion + ".args", argc, argv);
    std::ifstream in(parametros, std::ios::binary);
    std::stringstream contenido;
    contenido << in.rdbuf();
    {
        std::ofstream copia(guion + ".par", std::ios::binary);
        copia << contenido.str();
    }
    std::string errores;
    std::string linea;
    while (std::getline(contenido, linea)) {
        if (!linea.empty() && linea.back() == '\r')
            linea.pop_back();
        const std::string clave = "FICHEROERRORES=";
        if (linea.compare(0, clave.size(), clave) == 0)
            errores = linea.substr(clave.size());
    }
    std::ifstream script(guion, std::ios::binary);
    std::string fin = "0";
    std::getline(script, fin);
    if (!fin.empty() && fin.back() == '\r')
        fin.pop_back();
    if (!errores.empty()) {
        std::ofstream salida(errores, std::ios::binary | std::ios::app);
        while (std::getline(script, linea)) {
            if (!linea.empty() && linea.back() == '\r')
                linea.pop_back();
            salida << linea << "\r\n";
        }
    }
    return Terminar(fin);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string parametros = argv[1];
    if (const char* guion = std::getenv("DEZI_MODULO_GUION"); guion && *guion)
        return Guion(guion, parametros, argc, argv);
    EscribirArgumentos(parametros + ".args", argc, argv);
    std::ifstream in(parametros);
    std::string fin = "0";
    std::string espera = "0";
    std::getline(in, fin);
    std::getline(in, espera);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(espera.c_str())));
    {
        std::ofstream marca(parametros + ".fin");
        marca << "fin\n";
    }
    return Terminar(fin);
}
