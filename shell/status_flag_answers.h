// The windows' answers to the Status function, handed to the calculation engine at start-up.
#pragma once

void InstallStatusFlagAnswers();
