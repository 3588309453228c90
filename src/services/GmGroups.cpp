#include "services/GmGroups.h"

const char* const GmGroupNames[16] = {"PIANO", "CHROM PERCUSSION", "ORGAN",      "GUITAR",
                                      "BASS",  "STRINGS",          "ENSEMBLE",   "BRASS",
                                      "REED",  "PIPE",             "SYNTH LEAD", "SYNTH PAD",
                                      "SYNTH EFFECTS", "ETHNIC",   "PERCUSSIVE", "SOUND EFFECTS"};
