; A DOS .COM program that idles as a menu does: once a frame it waits for the vertical retrace
; and writes one DAC entry (a colour that slowly cycles). Any key ends it.
        org 0x100

INPUT_STATUS equ 0x3DA          ; bit 3: vertical retrace
DAC_WRITE    equ 0x3C8
DAC_DATA     equ 0x3C9

start:
        mov ax, 0x0003          ; text mode 3
        int 0x10
        xor bl, bl              ; the cycling level
frame:
        mov dx, INPUT_STATUS
.out:   in al, dx               ; wait for the retrace to end, then to begin
        test al, 8
        jnz .out
.in:    in al, dx
        test al, 8
        jz .in
        mov dx, DAC_WRITE
        mov al, 7               ; DAC entry 7: light grey
        out dx, al
        inc dx
        inc bl
        mov al, bl
        shr al, 2
        and al, 0x3F
        out dx, al
        out dx, al
        out dx, al
        mov ah, 1               ; a key waiting?
        int 0x16
        jz frame
        xor ah, ah
        int 0x16
        mov ax, 0x4C00
        int 0x21
