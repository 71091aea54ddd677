#pragma once

#include "Varnholt/calculator/core/BoxTexts.h"

namespace Calculator {

// The change handling of txtMP: txtYPI becomes the currency text of twelve monthly payments.
// An empty text changes nothing; a text that is not a number leaves txtYPI as it is.
void MonthlyPaymentChanged(BoxTexts &boxes);

// Calculate's steps after the costs, each reading the boxes as the step before left them:
//   txtMP := Pmt(txtAI / 12 / 100, txtTP, -txtTotalPM) as currency (its change handling then
//            sets txtYPI, which the next step reads);
//   txtFC := txtDoL x txtYPI - txtTotalPM;   txtTC := txtFC + txtTotalPM;   txtPA := txtPP - txtDP.
// A figure that cannot be computed leaves its box as it was.
void CalculatePaymentFigures(BoxTexts &boxes);

// Calculate's monthly return of year 1 (tab 3), after the schedule:
//   txtIDBP := txtMP;   txtIDrtl := txtRTL + txtManCol + txtIandS;   txtMPandRTL := txtIDrtl + txtMP;
//   txtIDRI := txtRF / 100 x txtPP;   txtIDIR := txtIDRI - txtMPandRTL   (all as currency).
void CalculateMonthlyReturn(BoxTexts &boxes);

// Its last steps alone, shared with the year figures and the rental-factor change:
// txtMPandRTL := txtIDrtl + txtMP, and txtIDIR := txtIDRI - txtMPandRTL (as currency; a box
// that holds no number leaves the target as it is).
void WriteTotalMonthlyExpense(BoxTexts &boxes);
void WriteMonthlyReturn(BoxTexts &boxes);

} // namespace Calculator
