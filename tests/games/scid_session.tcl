# The engine under Scid's own engine-communication code (Debian package scid), as its analysis
# window drives it: the handshake must settle on UCI, the ucinewgame/isready round must end in
# readyok, and analysis lines must arrive with the line number, the depth and selective depth,
# the nodes, speed, table use and time filled in (Scid shows them), then a mate in two must
# read as a mate in 2.
# Scid compares whole lines ("uciok", "readyok") and reads mates in moves, so this holds only
# in the standard mode (--strict-uci, or the tavrik program). test_scid_window.py runs Scid's
# engine window itself, with several lines.
#
# usage: tclsh scid_session.tcl ENGINE [ARG...]; exit status 0 when all of that happens.
namespace eval uci {}
source /usr/share/scid/tcl/enginecomm.tcl

set engine [lindex $argv 0]
set engine_args [lrange $argv 1 end]
set seen {}

proc finish {status message} {
    if {[info exists ::status]} return
    puts $message
    set ::status $status
}

proc on_message {message} {
    lassign $message kind data
    switch $kind {
        InfoConfig {
            if {[lindex $data 0] ne "uci"} {
                finish 1 "FAIL handshake settled on [lindex $data 0], not uci"
                return
            }
            lappend ::seen uciok
            ::engine::send 1 NewGame [list analysis post_pv]
        }
        InfoReady {
            if {"readyok" in $::seen} return
            lappend ::seen readyok
            ::engine::send 1 Go [list "position startpos moves e2e4" {depth 3}]
        }
        InfoPV {
            # multipv depth seldepth nodes nps hashfull tbhits time score type wdl pv
            lassign $data multipv depth seldepth nodes nps hashfull - time score type - pv
            if {"mate" ni $::seen} {
                foreach {name value} [list multipv $multipv depth $depth seldepth $seldepth nodes $nodes \
                                          nps $nps hashfull $hashfull time $time] {
                    if {![string is integer -strict $value]} {
                        finish 1 "FAIL analysis line without $name: $data"
                        return
                    }
                }
                if {$type ne "cp" || [string first "  " $pv] >= 0 || $pv eq ""} {
                    finish 1 "FAIL analysis line read as $data"
                    return
                }
                lappend ::seen mate
                ::engine::send 1 Go [list "position fen k7/8/2K5/8/8/8/8/7R w - - 0 1" {depth 3}]
            } elseif {$type eq "mate"} {
                if {$score == 2 && [lindex $pv 0] eq "c6b6"} {
                    finish 0 "ok   Scid session: uciok, readyok, analysis lines with every field, a mate in 2"
                } else {
                    finish 1 "FAIL the mate in two read as mate $score, line $pv"
                }
            }
        }
        InfoDisconnected {
            finish 1 "FAIL engine disconnected after: $::seen"
        }
    }
}

::engine::setLogCmd 1 {} {}
::engine::connect 1 on_message $engine $engine_args
after 15000 {finish 1 "FAIL no analysis within 15 s; seen: $::seen"}
vwait status
::engine::close 1
exit $status
