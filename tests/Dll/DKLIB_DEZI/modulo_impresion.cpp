// Plays the print module for the tests. Its one argument is the parameter file, whose first line
// says how to end ("0", "3" ... as the exit code, or "abortar") and whose second line how many
// milliseconds to take. It writes the arguments it got, one a line, to the parameter file + ".args"
// when it starts, and "fin" to the parameter file + ".fin" just before it ends.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string parametros = argv[1];
    {
        std::ofstream args(parametros + ".args");
        for (int i = 1; i < argc; ++i)
            args << argv[i] << "\n";
    }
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
    if (fin == "abortar")
        std::abort();
    return std::atoi(fin.c_str());
}
