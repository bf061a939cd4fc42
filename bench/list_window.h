#pragma once

// The Linux list window on Qt's offscreen platform: a 2,000-row list from
// its file to the window drawn, and the longest pause of the interface
// thread while 200 rows are made by a form filler that takes no time.
void BenchListWindow(int rounds);
