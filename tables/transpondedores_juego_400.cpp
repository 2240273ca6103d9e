// The two bands of set 400 beyond the set-0 bands: transponder name and first IF in 100 kHz; "" where the value is not known.
// Generated once from the transponder tables and public transponder data of the
// period (tables/README.md lists the incomplete lists); edit as data.
#include "tables/datos_listas.h"

// Eutelsat 7ºE (code 428; 80 values not known)
const Entrada_Lista Transpondedores_Eutelsat_7E[82] = {
    {"A3", "10120"}, {"A10A", ""}, {"A10B", ""}, {"A11", ""}, {"B1A", ""}, {"B2A", ""},
    {"B1B", ""}, {"B2B", ""}, {"B2C", ""}, {"G1", ""}, {"B1C", ""}, {"B1D", ""},
    {"B2D", ""}, {"B1E", ""}, {"B1F", ""}, {"B2E", ""}, {"B1G", ""}, {"B2F", ""},
    {"B1H", ""}, {"B2G", ""}, {"B1I", ""}, {"B4A", ""}, {"B3A", ""}, {"B4B", ""},
    {"B3B", ""}, {"B4C", ""}, {"G2A", ""}, {"B3C", ""}, {"B4D", ""}, {"B4E", ""},
    {"B3D", ""}, {"B4F", ""}, {"B3E", ""}, {"B4G", ""}, {"B3F", ""}, {"B4H", ""},
    {"G2B", ""}, {"B3G", ""}, {"B4I", ""}, {"B5A", ""}, {"B6A", ""}, {"B6B", ""},
    {"B5B", ""}, {"B6C", ""}, {"B5C", ""}, {"B6D", ""}, {"B5D", ""}, {"B6E", ""},
    {"B5E", ""}, {"B5F", ""}, {"B5G", ""}, {"B6F", ""}, {"B5H", ""}, {"B5I", ""},
    {"G3", ""}, {"B5J", ""}, {"C3", ""}, {"C4", ""}, {"C5", ""}, {"C6", ""},
    {"C7", ""}, {"C8", ""}, {"C10A", ""}, {"C10B", ""}, {"C12", ""}, {"D1", ""},
    {"D2", ""}, {"D3", ""}, {"D4", ""}, {"D5", ""}, {"D6", ""}, {"D7", ""},
    {"D8", ""}, {"D9", ""}, {"D11", ""}, {"H1", ""}, {"F2", ""}, {"F1A", ""},
    {"H2", ""}, {"F1B", ""}, {"H4", ""}, {"H6", "21280"},
};

// Eurobird 9ºE (code 429)
const Entrada_Lista Transpondedores_Eurobird_9E[12] = {
    {"50", "11270"}, {"51", "11470"}, {"52", "11660"}, {"53", "11850"}, {"54", "12040"}, {"55", "12230"},
    {"56", "12430"}, {"59", "12970"}, {"62", "13580"}, {"63", "13770"}, {"65", "14150"}, {"66", "14340"},
};

