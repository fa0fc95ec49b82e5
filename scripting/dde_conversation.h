// The DDE conversation that Send DDE Execute keeps open while a script runs. (Declared
// here for the engine; the step is not built yet.)
#pragma once

// Forgets the conversation of an earlier script (a fresh start).
void ResetDdeState();
// Ends the conversation (the script halts).
void EndDdeConversation();
