/*
 * Declares the channel and transponder lists as constant arrays, and two code tables whose rows
 * tie a numeric code to a name and one of those arrays. Construir_Listas in Tablas_Referencia
 * walks both code tables once, copies each distinct array into string vectors and adds the count
 * entry of the code. Several codes may name the same array, which is then copied a single time.
 * The array sizes belong to the declarations, so a definition with another size does not compile.
 */
#pragma once
// The lists as plain data, and the code tables that name them. Private to tables/:
// the rest of the system reads the lists through Tablas_Referencia.
#include <span>

// Position in the array is the channel or transponder index, so inserting or reordering entries
// changes what an index means. The two ways of having no frequency act differently:
// Construir_Listas keeps "" as an element but skips nullptr.
struct Entrada_Lista {
    const char* Nombre;
    // Decimal text of an integer; "" where the value is not known; nullptr in the
    // lists that hold names only.
    const char* Frecuencia = nullptr;
};

// Stated per code, not per list, so one array can serve a code that offers its frequencies and
// another that gives names only. Con_Frecuencias has an effect only when every entry of the list
// has a non-null Frecuencia.
enum Frecuencias_Codigo : bool { Solo_Nombres = false, Con_Frecuencias = true };

struct Codigo_Lista {
    int Codigo;
    const char* Nombre; // the name the lookups return for the code
    // A view, not a copy. Construir_Listas shares its string lists by the address of the first
    // entry alone, so codes that share an array must span the same length of it.
    std::span<const Entrada_Lista> Lista;
    Frecuencias_Codigo Frecuencias;
};

// Equals the codes Numero_Canales_Codigo accepts: 7 (0-6) + 6 (100-105) + 7 (200-206) = 20. A code
// outside those ranges gets the count entry -1.
constexpr int Numero_Codigos_Planes = 20;
// Likewise for Numero_Transpondedores_Codigo: 28 (0-27) + 25 (100-124) + 28 (200-227) + 30
// (400-429) = 111.
constexpr int Numero_Codigos_Bandas = 111;
// A const array at namespace scope is local to its source file unless declared extern first, so
// each file that defines one of these has to include this header or the link fails.
extern const Codigo_Lista Codigos_Planes[Numero_Codigos_Planes];
extern const Codigo_Lista Codigos_Bandas[Numero_Codigos_Bandas];

// Terrestrial plans (canales_terrestres.cpp).
extern const Entrada_Lista Canales_CCIR[101];
extern const Entrada_Lista Canales_STDL[59];
extern const Entrada_Lista Canales_OIRT[99];
extern const Entrada_Lista Canales_CCIR_IT[59];
extern const Entrada_Lista Canales_DAB_T[41];
extern const Entrada_Lista Canales_SIM_2954[8];
extern const Entrada_Lista Canales_SIM_3186_T[2];
extern const Entrada_Lista Canales_Australia[118];
extern const Entrada_Lista Canales_CCIR_NZ[98];
extern const Entrada_Lista Canales_S_Africa[58];

// Satellite bands (transpondedores_juego_*.cpp).
extern const Entrada_Lista Transpondedores_Astra_19_HL[32];
extern const Entrada_Lista Transpondedores_Astra_19_VL[32];
extern const Entrada_Lista Transpondedores_Astra_19_HH[28];
extern const Entrada_Lista Transpondedores_Astra_19_VH[28];
// As long as its four parts together, 32 + 32 + 28 + 28 = 120, but an array of its own: an edit to
// one of the parts does not reach it.
extern const Entrada_Lista Transpondedores_Astra_19[120];
extern const Entrada_Lista Transpondedores_Hotbird_HL[26];
extern const Entrada_Lista Transpondedores_Hotbird_VL[25];
extern const Entrada_Lista Transpondedores_Hotbird_HH[27];
extern const Entrada_Lista Transpondedores_Hotbird_VH[26];
extern const Entrada_Lista Transpondedores_Hotbird[104];
extern const Entrada_Lista Transpondedores_Hispasat_HL[19];
extern const Entrada_Lista Transpondedores_Hispasat_VL[11];
extern const Entrada_Lista Transpondedores_Hispasat_HH[26];
extern const Entrada_Lista Transpondedores_Hispasat_VH[47];
extern const Entrada_Lista Transpondedores_Hispasat[103];
extern const Entrada_Lista Transpondedores_SIM_3175[15];
extern const Entrada_Lista Transpondedores_Astra_28[56];
extern const Entrada_Lista Transpondedores_Eurobird[38];
extern const Entrada_Lista Transpondedores_Nilesat[33];
extern const Entrada_Lista Transpondedores_Badr_26[32];
extern const Entrada_Lista Transpondedores_Turksat[143];
extern const Entrada_Lista Transpondedores_Eurasiasat[71];
extern const Entrada_Lista Transpondedores_Amazonas[39];
extern const Entrada_Lista Transpondedores_Sirius_5[51];
extern const Entrada_Lista Transpondedores_Thor_1_W[67];
extern const Entrada_Lista Transpondedores_SIM_3186_S[10];
extern const Entrada_Lista Transpondedores_DAB_S[46];
extern const Entrada_Lista Transpondedores_Eutelsat_W2[96];
extern const Entrada_Lista Transpondedores_Hotbird_HL_200[27];
extern const Entrada_Lista Transpondedores_Hotbird_VL_200[30];
extern const Entrada_Lista Transpondedores_Hotbird_HH_200[26];
extern const Entrada_Lista Transpondedores_Hotbird_VH_200[27];
extern const Entrada_Lista Transpondedores_Hotbird_200[110];
extern const Entrada_Lista Transpondedores_Hispasat_HL_200[22];
extern const Entrada_Lista Transpondedores_Hispasat_VL_200[20];
extern const Entrada_Lista Transpondedores_Hispasat_HH_200[27];
extern const Entrada_Lista Transpondedores_Hispasat_VH_200[26];
extern const Entrada_Lista Transpondedores_Hispasat_200[95];
extern const Entrada_Lista Transpondedores_Astra_28_200[54];
extern const Entrada_Lista Transpondedores_Eurobird_200[39];
extern const Entrada_Lista Transpondedores_Nilesat_200[13];
extern const Entrada_Lista Transpondedores_Arabsat_200[11];
extern const Entrada_Lista Transpondedores_Turksat_200[54];
extern const Entrada_Lista Transpondedores_Amazonas_200[21];
extern const Entrada_Lista Transpondedores_Sirius_5_200[44];
extern const Entrada_Lista Transpondedores_Thor_1_W_200[23];
// The sizes 82 and 12 of this list and the next are repeated as count entries in
// Numero_Transpondedores_400, at 428 - 389 = 39 and 429 - 389 = 40; change both places together.
extern const Entrada_Lista Transpondedores_Eutelsat_7E[82];
extern const Entrada_Lista Transpondedores_Eurobird_9E[12];
extern const Entrada_Lista Transpondedores_ASIA2_C[41];
extern const Entrada_Lista Transpondedores_ASIA2_107[8];
extern const Entrada_Lista Transpondedores_ASIA2_113[6];
extern const Entrada_Lista Transpondedores_ASIA3_C[51];
extern const Entrada_Lista Transpondedores_ASIA3_107[14];
extern const Entrada_Lista Transpondedores_ASIA3_113[14];
extern const Entrada_Lista Transpondedores_PAS2_C[31];
extern const Entrada_Lista Transpondedores_PAS2_107[21];
extern const Entrada_Lista Transpondedores_PAS2_113[21];
extern const Entrada_Lista Transpondedores_PAS8_C[32];
extern const Entrada_Lista Transpondedores_PAS8_107[17];
extern const Entrada_Lista Transpondedores_PAS8_113[17];
extern const Entrada_Lista Transpondedores_OPTB1_107[35];
extern const Entrada_Lista Transpondedores_OPTB1_113[35];
extern const Entrada_Lista Transpondedores_OPTB3_107[15];
extern const Entrada_Lista Transpondedores_OPTB3_113[15];
extern const Entrada_Lista Transpondedores_OPTC1_107[18];
extern const Entrada_Lista Transpondedores_OPTC1_113[18];
extern const Entrada_Lista Transpondedores_PAS_7[15];
extern const Entrada_Lista Transpondedores_PAS_7_C[4];
extern const Entrada_Lista Transpondedores_PAS_10[13];
extern const Entrada_Lista Transpondedores_PAS_10_C[46];
