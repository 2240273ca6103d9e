#pragma once
// Which of the suite's programs is running: each builds its own copy of the
// shared dialogs, with the differences the programs have always had.
enum class Programa { Principal, Certavo, Trazeo };
