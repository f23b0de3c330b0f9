/*
 * Holds fixed caption lists as compile-time arrays of string views, one list per cause. The views
 * point at string literals, so reading a caption allocates nothing and the text stays valid for
 * the whole run of the program. The length of a list is part of its type: lists of different
 * lengths are different types, and code meant to accept several of them needs a template or a
 * span.
 */
#pragma once
#include <array>
#include <string_view>

// Short captions for a death, by its cause. Nothing shows them today.
class ReplayTitles {
public:
    // The number in the type must follow the list. One literal too many does not compile, but one
    // too few does, and leaves an empty view with a null data() at the end that a random pick
    // could return.
    static constexpr std::array<std::string_view, 4> DarknessTitles{
        "Got a light?", "Oops... I ran out of juice", "No light at the end of the tunnel",
        "Who turned the lights off?"};
    // The first caption also opens SharkTitles, so merging the two lists would give it twice the
    // weight of the others.
    static constexpr std::array<std::string_view, 5> MonsterTitles{
        "Jaws of the deep!", "My mom told me monsters don't exist", "At least it didn't suffer",
        "Quick and painless death...", "Nature is a bit unfair"};
    // The longest list, with indexes 0 to 7. Index 7 is past the end of the other lists, so the
    // bound has to come from the size() of the list being read.
    static constexpr std::array<std::string_view, 8> SharkTitles{
        "Jaws of the deep!",
        "There are more than 465 known species of sharks.",
        "Sharks are near the top of the food chain... really?",
        "Sharks lose teeth on a regular basis",
        "Sharks detect blood in the water from miles away",
        "Sharks predate the dinosaurs by 200 million years!",
        "Megalodon? Nah, shark.",
        "Fully-fledged sets of teeth"};
    static constexpr std::array<std::string_view, 7> AnglerfishTitles{
        "The anglerfish comes in many shades of ugly.",
        "Quite possibly the ugliest animal on the planet...",
        "The female anglerfish... what a beauty!",
        "Nice one, Mrs. Anglerfish.",
        "Don't swim towards that light",
        "A light created by millions of bioluminescent bacteria!",
        "Glowing things aren't necessary good things"};
    static constexpr std::array<std::string_view, 4> ViperfishTitles{"Giant sea snake?", "I hate snakes",
                                                                     "Viperfish...", "Little nope fish"};
    static constexpr std::array<std::string_view, 7> DragonfishTitles{
        "Giant nopefish",
        "Dragon of the sea",
        "Scared to death",
        "Nope",
        "Mommy!",
        "Uneven fight",
        "You could fit 3 jellies in that mouth"};
    static constexpr std::array<std::string_view, 5> BobbitWormTitles{
        "Sneaky worm", "Heart attack", "Kiss of death", "The ugly bobbit worm", "Bob the bobbit worm"};
    static constexpr std::array<std::string_view, 4> HatchetfishTitles{
        "Hatchetfish", "Hatchet vs jelly", "Jelly crushing hatchet", "Belly lights"};
    static constexpr std::array<std::string_view, 3> RangaRangaTitles{
        "Big stingy cat fish?", "Stinged to death!",
        "This fish looks very wise... maybe it's the moustache."};
    static constexpr std::array<std::string_view, 3> BlobEelTitles{
        "Is it a blob or an eel? A blob eel!", "Shiny belly meets shiny jelly", "Slow but I'm still dead..."};
    // The second caption is the longest here at 60 characters, while "Nope" and "Ouch" have 4; a
    // label has to fit both.
    static constexpr std::array<std::string_view, 2> FangtoothTitles{
        "What an ugly thing...", "A fangtooth's teeth are so big it can't even close its mouth"};
    static constexpr std::array<std::string_view, 2> PiranhaTitles{"Om nom nom", "One annoying stalker"};
    static constexpr std::array<std::string_view, 5> SpikeTitles{
        "Stings do sting", "I thought it was some sort of candy",
        "Would fit perfectly on top of a christmas tree", "Jellyfish brochette", "Ouch"};
    static constexpr std::array<std::string_view, 4> PoisonTitles{
        "I feel sick!", "I thought they were eatable", "I love mushrooms", "Toxic mushroom soup anyone?"};
    static constexpr std::array<std::string_view, 3> BubbleTitles{"Bubble poping", "Jacuzzi of the deep",
                                                                  "Blop blop blop"};
    static constexpr std::array<std::string_view, 4> GeyserTitles{
        "Underwater geysers", "There must be a volcano somewhere below",
        "I think the earth is breathing through these holes", "Boiling water"};
};
