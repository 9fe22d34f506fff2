#pragma once

class Tdm;

// Fills the store with about `rates` exchange rates: 140 currency pairs of the shipped
// catalogue, each over the same run of consecutive days ending today.
struct RateFill
{
    int pairs;
    int days;
};
RateFill fillRates(Tdm &dm, int rates);
